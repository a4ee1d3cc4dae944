#pragma once

#include <QString>

#include <functional>

namespace report {

class Generator;

// Writes a prepared report as a PDF file; texts stay texts, fonts embedded.
class PdfExport {
public:
    // Pages first..last, 0-based; -1 for last means the final page. Pages are written as they
    // are built, through PdfDevice; an older file of that name is replaced only once the new
    // one is complete. Throws std::runtime_error ("Não foi possível gravar o arquivo <path>:
    // <reason>") when the file cannot be written. written, when given, hears the count of
    // pages written after each page.
    static void write(Generator& generator, const QString& path, int first = 0, int last = -1,
                      const std::function<void(int written)>& written = {});
};

} // namespace report
