#pragma once

#include "pdfbuffer.h"

#include "platform/io/atomicfile.h"

#include <QString>

#include <vector>

namespace report::detail {

// The file side of a PDF: numbered objects written as they are produced, with only their
// offsets kept for the cross-reference table. The file is written whole or not at all
// (io::AtomicFile): it takes the target's name only in finish(). Failures throw
// io::WriteError naming the path.
class PdfOutput
{
public:
    explicit PdfOutput(const QString& path);

    // A new object number, for references made before the object is written.
    int reserve();
    // Starts object `id`; the caller appends its body to out(), then calls endObject().
    void beginObject(int id);
    void endObject();
    PdfBuffer& out() { return m_buffer; }
    // Object `id`: a Flate stream of the given zlib data, `dictionary` holding any extra
    // entries ("/Subtype /Image ...").
    void writeStream(int id, std::string_view dictionary, const std::string& compressed);
    // Cross-reference table, trailer, and the file renamed to its name.
    void finish(int catalog, int info);

    [[noreturn]] void fail(const QString& reason) const;

private:
    void flush();

    io::AtomicFile m_file;
    PdfBuffer m_buffer;
    long long m_written = 0;
    std::vector<long long> m_offsets;
};

} // namespace report::detail
