/*
 * Tests the pieces a PDF file is put together from: the document with the faces it embeds, the
 * kerning of a face, and the writing of numbers. In the first test a content device draws a page
 * using the document's fonts, and the document then takes that content and writes the file when
 * finished. The other two call PdfFont and PdfBuffer directly and need no file.
 */
#include "platform/report/detail/pdfbuffer.h"
#include "platform/report/detail/pdfcontentdevice.h"
#include "platform/report/detail/pdfdocument.h"
#include "platform/report/detail/pdffont.h"
#include "platform/report/page.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/styletable.h"
#include "platform/report/textmetrics.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>

#include <exception>
#include <limits>
#include <memory>
#include <thread>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The faces a document embeds are met by whichever thread first draws them, and the document
// writes them when it finishes, on its own thread: by then a thread that drew pages may have
// ended, and its font engines with it.
TEST(PdfDocument, AFileFinishedAfterTheThreadThatMetItsFacesEndedIsTheSame)
{
    report::TextMetrics::installFontSubstitutes();
    auto styles = std::make_shared<report::StyleTable>();
    report::Style regular;
    regular.font = report::TextMetrics::font("Arial", 10);
    report::Style bold = regular;
    bold.font = report::TextMetrics::font("Arial", 10, true);
    report::Style italic = regular;
    italic.font = report::TextMetrics::font("Arial", 9, false, true);
    report::Page page(QSizeF(297, 210), styles);
    // Georgian, Armenian and the mathematical letters are in faces Qt falls back to.
    page.addText(QRectF(20, 20, 200, 6), styles->add(regular), "Conferência de Expedição ქართული 𝐀𝐁𝐂");
    page.addText(QRectF(20, 30, 200, 6), styles->add(bold), "Lote nº 12 Հայաստան Дмитрий");
    page.addText(QRectF(20, 40, 200, 6), styles->add(italic), "Validade 31/12/2026 Ωμέγα");

    QTemporaryDir dir;
    const auto write = [&](const QString& name, bool drawnOnAnotherThread) {
        const QString path = dir.filePath(name);
        report::detail::PdfDocument document(path, "Teste");
        // A fixed time, since a creation date taken from the clock could make the two files
        // differ.
        document.setCreationTime(QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));
        report::detail::PdfPageContent content;
        // An exception leaving a std::thread's function would end the program, so it is carried
        // over and thrown again on the calling thread.
        std::exception_ptr failure;
        const auto draw = [&] {
            try {
                report::detail::PdfContentDevice device(document.fonts(),
                                                        report::PdfDevice::kDefaultCompression);
                report::renderPage(page, device);
                // Moved out because the device ends with this function, while the document needs
                // the content afterwards.
                content = std::move(device.content());
            } catch (...) {
                failure = std::current_exception();
            }
        };
        // Joined at once: the drawing thread is gone before the document is touched again, which
        // is the case under test.
        if (drawnOnAnotherThread)
            std::thread(draw).join();
        else
            draw();
        if (failure)
            std::rethrow_exception(failure);
        document.addPage(content);
        document.finish();
        return contents(path);
    };

    const QByteArray here = write("here.pdf", false);
    // contents() returns nothing for a file it cannot open, and two empty results would compare
    // equal.
    ASSERT_TRUE(here.startsWith("%PDF-1.4"));
    EXPECT_TRUE(write("elsewhere.pdf", true) == here);
}

// Texts end where Qt lays them out on screen only if the file kerns every pair as Qt does.
TEST(PdfFont, KernsEveryPairAsQtDoes)
{
    report::TextMetrics::installFontSubstitutes();
    QRawFont face = QRawFont::fromFont(report::TextMetrics::font("Arial", 10));
    ASSERT_TRUE(face.isValid());
    const report::detail::PdfFont font(face);
    // One pixel per font unit, so advances come out in units and dividing by unitsPerEm gives
    // shares of the em: at 2048 units, a pair set 152 closer is -0.0742.
    face.setPixelSize(face.unitsPerEm());
    const QString characters = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,-/()' çãéÇÃÉ");
    int kerned = 0;
    for (const QChar left : characters) {
        for (const QChar right : characters) {
            const QList<quint32> glyphs = face.glyphIndexesForString(QString(left) + right);
            ASSERT_EQ(glyphs.size(), 2);
            // Kerning changes the advance of the pair's first glyph, so Qt's value is that advance
            // with kerning less the one without. Design metrics keep hinting from rounding it.
            const double plain = face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics)[0].x();
            const double qt = face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics
                                                                       | QRawFont::KernedAdvances)[0]
                                  .x()
                              - plain;
            const float ours = font.kerning(quint16(glyphs[0]), quint16(glyphs[1]));
            EXPECT_NEAR(ours, qt / face.unitsPerEm(), 1e-4) << (QString(left) + right).toStdString();
            kerned += ours != 0.0f;
        }
    }
    // A face without any kerning would agree with Qt on zeros alone and prove nothing.
    EXPECT_GT(kerned, 0);
}

TEST(PdfBuffer, FixedPointNumbersDropTrailingZerosAndKeepTheirSign)
{
    const struct
    {
        // The value times ten to the power of decimals: 1250 with 2 is 12.50, written "12.5". For
        // -5 the whole part is 0 and carries no sign, so the minus must be written separately. The
        // smallest long long cannot be negated within its type.
        long long scaled;
        int decimals;
        const char* written;
    } cases[] = {{1250, 2, "12.5"},
                 {0, 2, "0"},
                 {-5, 2, "-0.05"},
                 {-150, 2, "-1.5"},
                 {100, 2, "1"},
                 {7, 0, "7"},
                 {-7, 0, "-7"},
                 {123456, 3, "123.456"},
                 {-999999999999, 2, "-9999999999.99"},
                 {std::numeric_limits<long long>::min(), 2, "-92233720368547758.08"}};
    for (const auto& c : cases) {
        report::detail::PdfBuffer buffer;
        // Something is already in the buffer, so the number must be added after it and not
        // overwrite it.
        buffer.append('[');
        buffer.appendFixed(c.scaled, c.decimals);
        EXPECT_EQ(buffer.bytes(), std::string("[") + c.written) << c.scaled << " / 10^" << c.decimals;
    }
}

} // namespace
