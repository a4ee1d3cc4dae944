#pragma once

#include "../pagecounttext.h"
#include "../style.h"

#include <QImage>
#include <QRectF>

#include <memory>
#include <string>
#include <vector>

namespace report::detail {

class PdfFont;

// One page as the PDF device drew it, ready for the document: its compressed content stream
// and what the stream names, which depends on that page alone.
struct PdfPageContent
{
    // A glyph the device that drew the page had not drawn before, with the character it
    // stands for.
    struct Glyph
    {
        PdfFont* font = nullptr;
        quint16 glyph = 0;
        char32_t character = 0;
    };

    // A text the page prints once the page count is known, drawn over the rest of the page.
    struct WaitingText
    {
        QRectF rect;
        Style style;
        std::shared_ptr<const PageCountText> text;
    };

    double widthPt = 0.0;
    double heightPt = 0.0;
    std::string stream;
    std::vector<PdfFont*> fonts; // /F1, /F2, ... in the stream
    std::vector<QImage> images; // /I1, /I2, ...
    std::vector<Glyph> glyphs;
    std::vector<WaitingText> waitingTexts;
};

} // namespace report::detail
