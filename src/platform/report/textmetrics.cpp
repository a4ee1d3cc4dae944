/*
 * Measures and wraps text against a one-pixel image set to 1200 dpi, converting between its pixels
 * and millimetres. Metrics are cached per thread and font key, and both the measures and wrap()
 * read them through metricsFor(). Fonts made by font() have the Arial substitution registered
 * first.
 */
#include "textmetrics.h"

#include <QFontMetricsF>
#include <QImage>

#include <map>

namespace report {

namespace {

constexpr double kMeasureDpi = 1200.0;
constexpr double kMmPerPixel = 25.4 / kMeasureDpi;

// Each thread measures with its own metrics: pages are built on several at once.
const QFontMetricsF& metricsFor(const QFont& font)
{
    // 1200 / 0.0254 is about 47244.09, rounded to 47244 dots per metre.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(int(kMeasureDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kMeasureDpi / 0.0254 + 0.5));
        return image;
    }();
    thread_local std::map<QString, QFontMetricsF> cache;
    const QString key = font.key();
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, QFontMetricsF(font, &device)).first;
    // A map's elements stay put when others are added, so wrap() can hold this reference
    // throughout.
    return found->second;
}

} // namespace

void TextMetrics::installFontSubstitutes()
{
    // The static's initialiser runs once, even with several threads arriving together, so repeated
    // calls register nothing more.
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(installed);
}

QFont TextMetrics::font(const QString& family, double pointSize, bool bold, bool italic)
{
    installFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double TextMetrics::lineHeightMm(const QFont& font)
{
    return metricsFor(font).lineSpacing() * kMmPerPixel;
}

double TextMetrics::widthMm(const QFont& font, const QString& text)
{
    return metricsFor(font).horizontalAdvance(text) * kMmPerPixel;
}

QStringList TextMetrics::wrap(const QFont& font, const QString& text, double widthMm)
{
    const QFontMetricsF& metrics = metricsFor(font);
    const double width = widthMm / kMmPerPixel;
    QStringList lines;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
        QString line;
        // Skipping empty parts drops leading and trailing blanks and turns a run of blanks into
        // one.
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
            // Cuts a word too wide for a line of its own. At least one character goes each turn,
            // so the loop ends even when none fits; the remainder may still be joined by the next
            // word.
            while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
                int fit = 1;
                while (fit < line.size() && metrics.horizontalAdvance(line.left(fit + 1)) <= width)
                    ++fit;
                lines << line.left(fit);
                line = line.mid(fit);
            }
        }
        // Added even when empty: "a\n\nb" gives three lines and an empty text gives one.
        lines << line;
    }
    return lines;
}

} // namespace report
