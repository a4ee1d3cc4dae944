/*
 * Saves a workbook in two steps, a check of the target and then the write, and turns the error
 * type of each into std::runtime_error with Portuguese text, so callers have one type to handle.
 */
#include "framework/exportsave.h"

#include "platform/io/atomicfile.h"
#include "platform/io/writeerror.h"
#include "platform/xlsx/error.h"
#include "platform/xlsx/workbook.h"

#include <stdexcept>

namespace framework {

void saveWorkbookReplacing(const xlsx::Workbook& workbook, const QString& path)
{
    // Checked here to word the refusal in the window's language.
    try {
        io::AtomicFile::checkTarget(path);
    } catch (const io::WriteError& error) {
        throw std::runtime_error(error.inPortuguese().toStdString());
    }
    try {
        // A target that passed the check can still fail here, for instance on a full disk.
        workbook.save(path);
    } catch (const xlsx::Error& error) {
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(path, QString::fromUtf8(error.what()))
                                     .toStdString());
    }
}

} // namespace framework
