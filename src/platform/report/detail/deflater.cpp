#include "deflater.h"

#include <stdexcept>

namespace report::detail {

Deflater::Deflater(int level)
{
    if (deflateInit(&m_stream, level) != Z_OK)
        throw std::runtime_error("zlib: compressão indisponível");
}

Deflater::~Deflater()
{
    deflateEnd(&m_stream);
}

void Deflater::compress(const char* data, size_t size, std::string& output)
{
    deflateReset(&m_stream);
    output.resize(deflateBound(&m_stream, uLong(size)));
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    m_stream.avail_in = uInt(size);
    m_stream.next_out = reinterpret_cast<Bytef*>(output.data());
    m_stream.avail_out = uInt(output.size());
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error(std::string("zlib: ")
                                 + (m_stream.msg ? m_stream.msg : "falha ao compactar"));
    output.resize(m_stream.total_out);
}

} // namespace report::detail
