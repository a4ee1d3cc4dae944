#pragma once

#include <QFont>
#include <QStringList>

namespace report {

// Text measures in millimetres, taken on a fine device so wrapping does not depend on the
// screen; also the one place that maps the layouts' Arial onto Liberation Sans.
class TextMetrics
{
public:
    static void installFontSubstitutes();
    // A report font: family, point size and weight, unhinted so it scales evenly.
    static QFont font(const QString& family, double pointSize, bool bold = false, bool italic = false);

    static double lineHeightMm(const QFont& font);
    static double widthMm(const QFont& font, const QString& text);
    // Lines of `text` broken at word boundaries to fit `widthMm`; empty lines kept, words
    // wider than the width broken between characters.
    static QStringList wrap(const QFont& font, const QString& text, double widthMm);
};

} // namespace report
