#pragma once

#include "generator.h"

#include <QString>

#include <functional>

namespace report {

// Writes a prepared report as a PDF file; texts stay texts, fonts embedded.
class PdfExport
{
public:
    // Most threads a file is drawn on, however many cores the machine has.
    static constexpr int kMaxThreads = 8;

    // Pages first..last, 0-based; -1 for last means the final page, on `threads` threads (0:
    // one per core, at most kMaxThreads), a few pages at a time; the file is the same whatever
    // the number. When the report can make copies of itself (Report::setCopyMaker) each thread
    // builds, draws and compresses pages on a copy of its own; otherwise pages are built in
    // order on the calling thread (the report's handlers run there only) and drawn and
    // compressed on all. A generator not yet prepared counts its pages here; on several threads
    // with copies of the layout, pages are built, drawn and written while the count goes on
    // (and while rows still arrive), and texts printing the page count are written once it is
    // known, alike on every number of threads; each page is then forgotten once written, so
    // memory does not grow with the pages (Generator::forgetPage). An older file of that name is replaced
    // only once the new one is complete. Throws io::WriteError when the file cannot be written. written, when
    // given, hears the count of pages written after each page; counting, the pages counted, as
    // Generator::prepare() tells them: returning false cancels, and write throws exec::Cancelled.
    static void write(Generator& generator, const QString& path, int first = 0, int last = -1,
                      int threads = 0, const std::function<void(int written)>& written = {},
                      const Generator::Progress& counting = {});
    // The threads `threads` stands for: itself when positive, else one per core, at most
    // kMaxThreads.
    static int threadCount(int threads);
};

} // namespace report
