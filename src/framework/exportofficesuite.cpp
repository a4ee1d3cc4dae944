#include "framework/exportofficesuite.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <utility>

namespace framework {
namespace {

QString& programName()
{
    static QString name = QStringLiteral("soffice");
    return name;
}

} // namespace

bool ExportOfficeSuite::open(const QString& path)
{
    // A URL, never a bare path: a file name starting with "-" must not read as an option.
    const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
    return QProcess::startDetached(programName(), {url});
}

QString ExportOfficeSuite::program()
{
    return programName();
}

QString ExportOfficeSuite::setProgram(const QString& program)
{
    return std::exchange(programName(), program);
}

} // namespace framework
