/*
 * Collects a PDF's bytes in a buffer, passes them to the file in large pieces, and notes where
 * each object starts. Numbers come from reserve(), bodies go between beginObject() and endObject()
 * or through writeStream(), and finish() turns the offsets into the cross-reference table. Every
 * reserved number must have been written by then.
 */
#include "pdfoutput.h"

namespace report::detail {

namespace {

constexpr size_t kFlushBytes = 1 << 20;

} // namespace

PdfOutput::PdfOutput(const QString& path)
    : m_file(path)
{
    m_buffer.reserve(kFlushBytes + (kFlushBytes >> 2));
    // The binary comment tells transfer tools the file is not text.
    m_buffer.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfOutput::fail(const QString& reason) const
{
    m_file.fail(reason);
}

int PdfOutput::reserve()
{
    // -1 marks an object not yet written. Numbers start at 1, so object 1 has index 0.
    m_offsets.push_back(-1);
    return int(m_offsets.size());
}

void PdfOutput::beginObject(int id)
{
    // Bytes already passed to the file plus those still buffered: an object begun right after the
    // 15-byte header gets offset 15.
    m_offsets[size_t(id - 1)] = m_written + (long long)m_buffer.size();
    m_buffer.appendInt(id);
    m_buffer.append(" 0 obj\n");
}

void PdfOutput::endObject()
{
    m_buffer.append("endobj\n");
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void PdfOutput::writeStream(int id, std::string_view dictionary, const std::string& compressed)
{
    beginObject(id);
    m_buffer.append("<<");
    m_buffer.append(dictionary);
    m_buffer.append("/Filter /FlateDecode\n/Length ");
    m_buffer.appendInt((long long)compressed.size());
    m_buffer.append(">>\nstream\n");
    if (compressed.size() >= kFlushBytes) {
        // Buffered bytes must reach the file before the stream that bypasses them, and m_written
        // is advanced here because flush() never sees those bytes.
        flush();
        m_file.write(compressed.data(), qint64(compressed.size()));
        m_written += (long long)compressed.size();
    } else {
        m_buffer.append(compressed);
    }
    m_buffer.append("\nendstream\n");
    endObject();
}

void PdfOutput::flush()
{
    const std::string_view bytes = m_buffer.bytes();
    m_file.write(bytes.data(), qint64(bytes.size()));
    m_written += (long long)bytes.size();
    m_buffer.clear();
}

void PdfOutput::finish(int catalog, int info)
{
    for (size_t i = 0; i < m_offsets.size(); ++i) {
        if (m_offsets[i] < 0)
            fail(QStringLiteral("object %1 was not written").arg(i + 1));
    }
    // Taken before the table is appended, since startxref must give its first byte.
    const long long xref = m_written + (long long)m_buffer.size();
    m_buffer.append("xref\n0 ");
    // One more than the objects, for the free entry numbered 0.
    m_buffer.appendInt((long long)m_offsets.size() + 1);
    m_buffer.append("\n0000000000 65535 f \n");
    char entry[] = "0000000000 00000 n \n";
    for (long long offset : m_offsets) {
        // Fills all ten digits from the right, so nothing remains of the previous entry: 15
        // becomes 0000000015.
        for (int i = 9; i >= 0; --i, offset /= 10)
            entry[i] = char('0' + offset % 10);
        m_buffer.append(std::string_view(entry, 20));
        if (m_buffer.size() >= kFlushBytes)
            flush();
    }
    m_buffer.append("trailer\n<< /Size ");
    m_buffer.appendInt((long long)m_offsets.size() + 1);
    m_buffer.append(" /Root ");
    m_buffer.appendRef(catalog);
    m_buffer.append(" /Info ");
    m_buffer.appendRef(info);
    m_buffer.append(" >>\nstartxref\n");
    m_buffer.appendInt(xref);
    m_buffer.append("\n%%EOF\n");
    flush();
    m_file.commit();
}

} // namespace report::detail
