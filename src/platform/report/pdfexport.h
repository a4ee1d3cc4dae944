#pragma once

#include <QString>

namespace report {

class Generator;

// Writes a prepared report as a PDF file; texts stay texts, fonts embedded.
class PdfExport {
public:
    // Pages first..last, 0-based; -1 for last means the final page. Throws std::runtime_error
    // when the file cannot be written.
    static void write(Generator& generator, const QString& path, int first = 0, int last = -1);
};

} // namespace report
