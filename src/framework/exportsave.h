#pragma once

#include <QString>

namespace xlsx {
class Workbook;
}

namespace framework {

// Saves workbook as path, whole or not at all (io::AtomicFile),
// so a failed save (disk full, folder not writable, a device at path) leaves path as it was.
// Throws std::runtime_error naming the file and the system's reason.
void saveWorkbookReplacing(const xlsx::Workbook& workbook, const QString& path);

} // namespace framework
