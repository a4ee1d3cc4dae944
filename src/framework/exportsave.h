#pragma once

#include <QString>

namespace xlsx {
class Workbook;
}

namespace framework {

// Saves workbook as path through a temporary file in the same folder that then replaces path,
// so a failed save (disk full, folder not writable) leaves any earlier file at path intact.
// Throws std::runtime_error naming the file and the system's reason.
void saveWorkbookReplacing(const xlsx::Workbook& workbook, const QString& path);

}  // namespace framework
