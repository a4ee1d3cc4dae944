#pragma once

namespace framework {

// Turns the value of the preview's page box into the page number asked of the viewer.
class PreviewPageNumber
{
public:
    // The value written in the general number format and read back as a 32-bit integer, so a
    // value beyond that range (or with a fraction) fails with a conversion error.
    static int fromValue(long double value);
};

} // namespace framework
