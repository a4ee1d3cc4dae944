#pragma once

#include <QString>

namespace report {

class Generator;

// Writes a prepared report as a PDF file; texts stay texts, fonts embedded.
class PdfExport {
public:
    // Pages first..last, 0-based; -1 for last means the final page. Pages are written as they
    // are built, through PdfDevice; an older file of that name is replaced only once the new
    // one is complete. Throws std::runtime_error ("Não foi possível gravar o arquivo <path>:
    // <reason>") when the file cannot be written.
    static void write(Generator& generator, const QString& path, int first = 0, int last = -1);
};

} // namespace report
