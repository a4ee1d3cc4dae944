/*
 * Owns one libdeflate compressor from construction to destruction and compresses each buffer with
 * it in a single call.
 */
#include "deflater.h"

#include <libdeflate.h>

#include <stdexcept>

namespace report::detail {

Deflater::Deflater(int level)
    : m_compressor(libdeflate_alloc_compressor(level))
{
    if (!m_compressor)
        throw std::runtime_error("libdeflate: compressão indisponível");
}

Deflater::~Deflater()
{
    libdeflate_free_compressor(m_compressor);
}

void Deflater::compress(const char* data, size_t size, std::string& output)
{
    // Sized for the worst case first, so the stream fits, then cut to the bytes really written.
    output.resize(libdeflate_zlib_compress_bound(m_compressor, size));
    const size_t written = libdeflate_zlib_compress(m_compressor, data, size, output.data(), output.size());
    if (written == 0)
        throw std::runtime_error("libdeflate: falha ao compactar");
    output.resize(written);
}

} // namespace report::detail
