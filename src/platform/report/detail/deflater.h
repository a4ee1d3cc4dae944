#pragma once

#include <string>

struct libdeflate_compressor;

namespace report::detail {

// zlib-format compression of whole buffers, one compressor reused for all of them. Whole
// buffers are all a PDF writer compresses, and libdeflate does them in about half zlib's time.
class Deflater
{
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Replaces `output` with the zlib stream of `size` bytes at `data`.
    void compress(const char* data, size_t size, std::string& output);

private:
    libdeflate_compressor* m_compressor;
};

} // namespace report::detail
