#pragma once

#include <zlib.h>

#include <string>

namespace report::detail {

// zlib compression of whole buffers with one stream reused for all of them.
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
    z_stream m_stream{};
};

} // namespace report::detail
