#include "framework/exportsave.h"

#include "platform/xlsx/workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace framework {
namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason).toStdString());
}

}  // namespace

void saveWorkbookReplacing(const xlsx::Workbook& workbook, const QString& path) {
    const QFileInfo target(path);
    if (target.isDir())
        fail(path, QStringLiteral("é uma pasta"));
    QTemporaryFile temporary(target.absoluteDir().filePath(
        QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary.open())
        fail(path, temporary.errorString());
    // The new file gets the permissions of the one it replaces, or the usual ones.
    temporary.setPermissions(target.exists() ? target.permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    temporary.close();
    try {
        workbook.save(temporary.fileName());
    } catch (const std::exception& error) {
        fail(path, QString::fromUtf8(error.what()));
    }
    errno = 0;
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);
}

}  // namespace framework
