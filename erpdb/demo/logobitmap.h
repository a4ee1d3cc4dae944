#pragma once

#include <vector>

namespace erpdb {

// A small 24-bit BMP picture standing for a company's logo.
std::vector<unsigned char> makeLogoBitmap(int width, int height);

} // namespace erpdb
