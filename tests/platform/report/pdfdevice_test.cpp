/*
 * Draws pages to PDF files, to a screen image and through a printer, and checks that words and ink
 * land in the same places on each. PdfDeviceTest builds small pages by hand over one shared style
 * table, writes them to a temporary folder and reads them back with the poppler tools or as
 * images. The later tests there cover failed and unfinished writes, and PdfExportRangeTest sends
 * whole reports through PdfExport. Where a tool is not installed, a test skips or drops the checks
 * that need it.
 */
#include "reportfixture.h"

#include "platform/report/page.h"
#include "platform/report/painterdevice.h"
#include "platform/report/pdfdevice.h"
#include "platform/report/pdfexport.h"
#include "platform/report/styletable.h"
#include "platform/report/textmetrics.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <set>

namespace {

using report::Page;
using report::PdfDevice;

// A point is 1/72 inch and an inch is 25.4 mm, so 100 mm is about 283.5 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
const QSizeF kLandscapeA4(297, 210);

bool installed(const QString& tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// Standard output of a tool; exit code in `code` when given.
QString run(const QString& tool, const QStringList& arguments, int* code = nullptr)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    // A crashed tool has no meaningful exit code; -1 makes a comparison with 0 fail.
    if (code)
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Region of dark pixels inside `area` (pixels), null when there are none.
QRect ink(const QImage& image, const QRect& area)
{
    QRect found;
    // Clipping keeps pixel() within the image when a caller's area reaches past the paper. QRect's
    // right() and bottom() are the last pixels inside, hence the inclusive loops.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            // Pale pixels at the smoothed edges of letters do not count as ink. Uniting a null
            // rectangle with the first dark pixel gives just that pixel.
            if (qGray(image.pixel(x, y)) < 128)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// Rounds outwards to whole pixels, so the result covers the whole area: at 100 dpi, 40 to 60 mm is
// 157.48 to 236.22, which becomes 157 to 237.
QRect pixels(const QRectF& mm, double dpi)
{
    const double scale = dpi / 25.4;
    return QRectF(mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale).toAlignedRect();
}

// Pages made by page() hold the same style table that style() adds to, so an index returned by
// style() fits any of them, even a page made before the style was added. Files go to m_dir, which
// is deleted with the test.
class PdfDeviceTest : public testing::Test
{
protected:
    PdfDeviceTest()
        : m_styles(std::make_shared<report::StyleTable>())
    {}

    int style(int alignment, bool bold = false, double size = 10)
    {
        report::Style style;
        style.font = report::TextMetrics::font("Arial", size, bold);
        style.alignment = alignment;
        return m_styles->add(style);
    }
    Page page() const { return Page(kLandscapeA4, m_styles); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString write(const std::vector<Page>& pages, const QString& name = "out.pdf")
    {
        const QString file = path(name);
        PdfDevice device(file, "Teste");
        for (const Page& each : pages)
            device.addPage(each);
        // The file appears under its name only through finish(); a device destroyed without it
        // leaves the path as it was.
        device.finish();
        return file;
    }

    // Page 1 of a PDF as pdftoppm draws it; null when poppler is missing.
    QImage renderPdf(const QString& file, int dpi) const
    {
        if (!installed("pdftoppm"))
            return {};
        const QString prefix = path("render");
        // With -singlefile pdftoppm adds no page number to the name, so the picture is at the
        // prefix plus ".png".
        run("pdftoppm",
            {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", "-png", file, prefix});
        return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    }

    static QImage renderScreen(const Page& page, int dpi)
    {
        QImage image(pixels(QRectF(QPointF(), kLandscapeA4), dpi).size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, which ink() could take for text.
        image.fill(Qt::white);
        QPainter painter(&image);
        // The painter device takes pixels per millimetre: 288 dpi is about 11.34.
        report::PainterDevice(painter, dpi / 25.4).paint(page);
        return image;
    }

    // The page as a printer gets it (the painter device at the printer's resolution), printed
    // to a file and drawn by pdftoppm; null when poppler is missing.
    QImage renderPrinter(const Page& page, int dpi) const
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("printer.pdf"));
        // Puts the origin at the paper's corner and not at the printer's margins, so millimetres
        // mean the same as on the other devices.
        printer.setFullPage(true);
        // The size is given upright and then turned, which makes the 297 x 210 mm sheet of
        // kLandscapeA4.
        printer.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
        printer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&printer);
        report::PainterDevice(painter, printer.resolution() / 25.4).paint(page);
        // Ending the painter completes the PDF, which pdftoppm reads next.
        painter.end();
        return renderPdf(path("printer.pdf"), dpi);
    }

    // The page on every device: PDF file, screen, printer; a device whose image is null could
    // not be drawn here.
    std::vector<std::pair<std::string, QImage>> renderEverywhere(const Page& page, int dpi)
    {
        const QString file = write({page});
        // The PDF and printer pictures use the same render.png; each is loaded into memory before
        // the next one overwrites it.
        return {{"pdf", renderPdf(file, dpi)},
                {"screen", renderScreen(page, dpi)},
                {"printer", renderPrinter(page, dpi)}};
    }

    std::shared_ptr<report::StyleTable> m_styles;
    QTemporaryDir m_dir;
};

TEST_F(PdfDeviceTest, TextsExtractWithAccentsAndOtherScriptsInEmbeddedFonts)
{
    // Besides accents, the lines hold scripts that need other faces, letters outside the 16-bit
    // range (two QChars each), and the parentheses and backslash that have a meaning of their own
    // in PDF strings.
    const QStringList lines = {"Conferência de Expedição (Hospitalar) ação",
                               "Łukasz Żółć — Ωμέγα Σπύρος Дмитрий", "Cliente ქართული Հայաստան 𝐀𝐁𝐂",
                               "Lote nº 12/ç ¼ (parênteses) \\barra"};
    Page first = page();
    const int regular = style(Qt::AlignLeft);
    const int bold = style(Qt::AlignLeft, true);
    // Regular and bold alternate, so both faces must end up in the file.
    for (int i = 0; i < lines.size(); ++i)
        first.addText(QRectF(20, 20 + i * 8, 200, 6), i % 2 ? bold : regular, lines[i]);
    const QString file = write({first});
    if (!installed("pdftotext"))
        GTEST_SKIP() << "poppler-utils not installed";
    const QString text = run("pdftotext", {"-layout", file, "-"});
    for (const QString& line : lines)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    const QString fonts = run("pdffonts", {file});
    // The three "yes" columns of pdffonts say that the font is embedded, is a subset and has a map
    // back to Unicode, without which text could not be extracted reliably.
    EXPECT_TRUE(fonts.contains(
        QRegularExpression("LiberationSans\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes")))
        << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QRegularExpression("LiberationSans-Bold\\s+CID TrueType")))
        << fonts.toStdString();
    int code = -1;
    // qpdf is a separate package, so its absence drops only this check. It exits with a code other
    // than 0 for warnings too.
    if (installed("qpdf")) {
        const QString check = run("qpdf", {"--check", file}, &code);
        EXPECT_EQ(code, 0) << check.toStdString();
    }
}

TEST_F(PdfDeviceTest, AlignedTextsEndWhereTheirBoxSays)
{
    struct Case
    {
        int alignment;
        QString text;
    };
    const Case cases[] = {{Qt::AlignLeft, "Esquerda"},
                          {Qt::AlignRight, "1.234,567"},
                          {Qt::AlignRight, "-98.765,000"},
                          {Qt::AlignHCenter, "Centro"}};
    const QRectF box(100, 0, 40, 5);
    Page only = page();
    for (int i = 0; i < int(std::size(cases)); ++i)
        only.addText(box.translated(0, 20 + i * 10), style(cases[i].alignment), cases[i].text);
    const QString file = write({only});
    if (!installed("pdftotext"))
        GTEST_SKIP() << "poppler-utils not installed";
    // With -bbox pdftotext lists each word with its box in points. The texts have no spaces, so
    // each is one word.
    const QString words = run("pdftotext", {"-bbox", file, "-"});
    for (const Case& c : cases) {
        // Escaped twice: first as the tool writes it in its markup, then so that the dots in
        // numbers match only dots.
        const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>"
                                      + QRegularExpression::escape(c.text.toHtmlEscaped()) + "</word>");
        const QRegularExpressionMatch match = word.match(words);
        ASSERT_TRUE(match.hasMatch()) << c.text.toStdString() << "\n" << words.toStdString();
        const double left = match.captured(1).toDouble();
        const double right = match.captured(2).toDouble();
        // The edge that the alignment fixes: for a box from 100 to 140 mm, left is 283.5 points,
        // right 396.9 and the centre 340.2. The other edge depends on the text's width and is not
        // checked.
        const double expected = c.alignment == Qt::AlignLeft    ? box.left() * kPointsPerMm
                                : c.alignment == Qt::AlignRight ? box.right() * kPointsPerMm
                                                                : box.center().x() * kPointsPerMm;
        const double actual = c.alignment == Qt::AlignLeft    ? left
                              : c.alignment == Qt::AlignRight ? right
                                                              : (left + right) / 2;
        EXPECT_NEAR(actual, expected, 0.3) << c.text.toStdString();
    }
}

// The PDF and the printer, drawn by poppler, put every text where the screen painter puts it.
TEST_F(PdfDeviceTest, RenderedTextsSitWhereTheScreenDrawsThem)
{
    const int alignments[] = {Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop,
                              Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignBottom,
                              Qt::AlignLeft | Qt::AlignBottom};
    Page only = page();
    std::vector<QRectF> boxes;
    for (int i = 0; i < int(std::size(alignments)); ++i) {
        boxes.emplace_back(30, 20 + i * 20, 60, 12);
        // Odd texts are bold and sizes run from 9 to 13 points, which at four pixels a point are
        // 36 to 52 whole pixels.
        only.addText(boxes.back(), style(alignments[i], i % 2, 9 + i),
                     QString("Texto %1 çãõ 1.234,50").arg(i));
        only.addRect(boxes.back(), style(Qt::AlignLeft));
    }
    // Qt rounds a font's pixel size on screen: at 288 dpi whole point sizes are whole pixels.
    const int dpi = 288;
    const QImage screen = renderScreen(only, dpi);
    for (const auto& [device, drawn] : renderEverywhere(only, dpi)) {
        // The screen image needs no tool, so a null one means poppler is missing. The PDF comes
        // first in the list, so the test then stops before comparing anything.
        if (drawn.isNull())
            GTEST_SKIP() << "poppler-utils not installed";
        SCOPED_TRACE(device);
        // The PDF's paper is in whole points, a little off the layout's millimetres.
        ASSERT_NEAR(drawn.width(), screen.width(), 2);
        ASSERT_NEAR(drawn.height(), screen.height(), 2);
        for (const QRectF& box : boxes) {
            // Inside the frame only, so the rectangle itself is not counted as ink.
            const QRect inside = pixels(box, dpi).adjusted(3, 3, -3, -3);
            const QRect onDevice = ink(drawn, inside);
            const QRect onScreen = ink(screen, inside);
            // Two null rectangles have equal edges, so text missing on both sides would otherwise
            // pass the comparisons below.
            ASSERT_FALSE(onDevice.isNull());
            EXPECT_NEAR(onDevice.left(), onScreen.left(), 2);
            EXPECT_NEAR(onDevice.right(), onScreen.right(), 2);
            EXPECT_NEAR(onDevice.top(), onScreen.top(), 2);
            EXPECT_NEAR(onDevice.bottom(), onScreen.bottom(), 2);
        }
        // All could ignore vertical alignment alike: the texts must also sit where it says.
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QRect box = pixels(boxes[i], dpi);
            // Height of the ink's centre as a share of the box, 0 at the top and 1 at the bottom:
            // in a box 136 pixels high, ink centred 34 pixels down gives 0.25.
            const double middle = (ink(drawn, box.adjusted(3, 3, -3, -3)).center().y() - box.top())
                                  / double(box.height());
            if (alignments[i] & Qt::AlignTop)
                EXPECT_LT(middle, 0.4) << i;
            else if (alignments[i] & Qt::AlignBottom)
                EXPECT_GT(middle, 0.6) << i;
            else
                EXPECT_NEAR(middle, 0.5, 0.1) << i;
        }
    }
}

TEST_F(PdfDeviceTest, AnImageShownOnEveryPageIsStoredOnce)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // Half transparent, so the PDF needs a mask beside the colours; the logo's format has no alpha
    // and needs none.
    QImage stamp(10, 10, QImage::Format_ARGB32);
    stamp.fill(QColor(255, 0, 0, 128));
    std::vector<Page> pages;
    for (int i = 0; i < 3; ++i) {
        // copy() makes an image with its own data and cache key, so the device can know the last
        // logo as the same one only by its contents.
        pages.push_back(page());
        // The last page loads the logo again, as a layout reading it per page would.
        pages.back().addImage(QRectF(10, 10, 40, 20), i < 2 ? logo : logo.copy());
        if (i == 1)
            pages.back().addImage(QRectF(60, 10, 10, 10), stamp);
    }
    const QString file = write(pages);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The logo, the stamp and the stamp's transparency mask.
    EXPECT_EQ(bytes.count("/Subtype /Image"), 3);
    if (!installed("pdfimages"))
        GTEST_SKIP() << "poppler-utils not installed";
    // The first two lines of the listing are the column titles and a rule.
    const QStringList placements = run("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts).mid(2);
    std::set<QString> objects;
    int onPages = 0;
    for (const QString& line : placements) {
        const QStringList fields = line.simplified().split(' ');
        // The third column is the kind, where the stamp's mask reads "smask" and is passed over;
        // the eleventh is the number of the PDF object drawn.
        if (fields.value(2) == "image") {
            ++onPages;
            objects.insert(fields.value(10));
        }
    }
    // Three logos and one stamp are placed, from two stored objects.
    EXPECT_EQ(onPages, 4) << placements.join('\n').toStdString();
    EXPECT_EQ(objects.size(), 2u) << placements.join('\n').toStdString();
    const QImage rendered = renderPdf(file, 50);
    // The point at 30, 20 mm is inside the logo, which covers 10 to 50 by 10 to 30 mm, so the
    // shared object must also really be drawn.
    EXPECT_EQ(QColor(rendered.pixel(pixels(QRectF(30, 20, 1, 1), 50).topLeft())), QColor(Qt::darkBlue));
}

// A value somewhat wider than its column is drawn narrower, whole and inside the column, so a
// large total still reads right; on every device, and the PDF keeps its text.
TEST_F(PdfDeviceTest, SlightlyWideTextIsNarrowedToItsBoxOnEveryDevice)
{
    const QRectF column(40, 30, 20, 5);
    // At 10 points this is about 24 mm wide in a 20 mm column: too wide, but near enough to be
    // squeezed.
    const QString total = "12.345.678,000";
    const int dpi = 100;
    // Narrowed text fills the box from edge to edge, so all three alignments must give the same
    // result.
    for (const int alignment : {int(Qt::AlignLeft), int(Qt::AlignRight), int(Qt::AlignHCenter)}) {
        Page only = page();
        only.addText(column, style(alignment), total);
        const QString file = write({only});
        // No skip here: without poppler the screen is still checked below.
        if (installed("pdftotext")) {
            // Narrowed, not clipped: the whole word spans the box and no more.
            const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>"
                                          + QRegularExpression::escape(total) + "</word>");
            const QRegularExpressionMatch match = word.match(run("pdftotext", {"-bbox", file, "-"}));
            ASSERT_TRUE(match.hasMatch());
            EXPECT_NEAR(match.captured(1).toDouble(), column.left() * kPointsPerMm, 0.5);
            EXPECT_NEAR(match.captured(2).toDouble(), column.right() * kPointsPerMm, 0.5);
        }
        for (const auto& [device, image] : renderEverywhere(only, dpi)) {
            if (image.isNull())
                continue;
            SCOPED_TRACE(device + " alignment " + std::to_string(alignment));
            const QRect box = pixels(column, dpi);
            // Looks 20 mm past the column on both sides, so that text spilling out would be seen
            // and not cut off by the search area.
            const QRect drawn = ink(image, pixels(column.adjusted(-20, 0, 20, 0), dpi));
            ASSERT_FALSE(drawn.isNull());
            // Whole: from the first digit at the box's left edge to the last at its right edge.
            EXPECT_NEAR(drawn.left(), box.left(), 3);
            EXPECT_NEAR(drawn.right(), box.right(), 3);
        }
    }
}

// A value far longer than its column is cut at the column's edge on every device, so it never
// runs into the next column; a value that fits is drawn whole.
TEST_F(PdfDeviceTest, OverflowingTextIsClippedToItsBoxOnEveryDevice)
{
    // The neighbours start 1 mm away from the column, so a smoothed edge pixel at its border is
    // not taken for an overflow.
    const QRectF column(40, 30, 30, 5);
    const QRectF nextColumn(71, 30, 40, 5);
    const QRectF previousColumn(0, 30, 39, 5);
    // An M at 10 points is nearly 3 mm wide, so the column holds about ten; this run is several
    // times that, too long to be narrowed.
    const QString longText = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";
    const int dpi = 100;
    for (const int alignment : {int(Qt::AlignLeft), int(Qt::AlignRight), int(Qt::AlignHCenter)}) {
        Page only = page();
        only.addText(column, style(alignment), longText);
        // Drawn after the long text and 20 mm lower: a clip left over from the first box would
        // hide it, which the last check in the loop would notice.
        only.addText(column.translated(0, 20), style(alignment), "MM");
        for (const auto& [device, image] : renderEverywhere(only, dpi)) {
            if (image.isNull())
                continue;
            SCOPED_TRACE(device + " alignment " + std::to_string(alignment));
            const QRect drawn = ink(image, pixels(column.adjusted(-40, 0, 40, 0), dpi));
            EXPECT_FALSE(drawn.isNull());
            // One pixel of slack on each side allows for rounding.
            EXPECT_GE(drawn.left(), pixels(column, dpi).left() - 1);
            EXPECT_LE(drawn.right(), pixels(column, dpi).right() + 1);
            EXPECT_TRUE(ink(image, pixels(nextColumn, dpi)).isNull());
            EXPECT_TRUE(ink(image, pixels(previousColumn, dpi)).isNull());
            EXPECT_FALSE(ink(image, pixels(column.translated(0, 20), dpi)).isNull());
        }
    }
}

TEST_F(PdfDeviceTest, UnwritablePathThrowsAndLeavesNoFile)
{
    // A plain file where the path needs a folder makes the target impossible to create whatever
    // the user's rights, which a read-only folder would not do for an administrator.
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = path("blocker/out.pdf");
    try {
        write({page()}, "blocker/out.pdf");
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // rfind() from position 0 returns 0 only when the message starts with this text; what
        // follows it is left free.
        EXPECT_EQ(message.rfind("cannot write the file " + target.toStdString(), 0), 0u) << message;
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"blocker"});
}

// A run that fails half way (the generator throws) keeps the older file and leaves no
// temporary file behind.
TEST_F(PdfDeviceTest, UnfinishedDocumentKeepsTheOlderFile)
{
    const QString file = path("report.pdf");
    QFile older(file);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    {
        // Leaving this block without finish() destroys the device as an exception passing through
        // would, after a page has already been added.
        PdfDevice device(file);
        Page only = page();
        only.addText(QRectF(10, 10, 50, 5), style(Qt::AlignLeft), "meio");
        device.addPage(only);
    }
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    older.close();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"report.pdf"});
    // The same path must still take a finished document, which then replaces the older file.
    write({page()}, "report.pdf");
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_TRUE(older.readAll().startsWith("%PDF-1.4"));
}

class PdfExportRangeTest : public testing::Test, public ReportFixture
{
protected:
    QTemporaryDir m_dir;
};

TEST_F(PdfExportRangeTest, WritesOnlyThePagesAsked)
{
    addRows("A", "x", 60);
    addRows("B", "y", 60);
    report::Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    ASSERT_GE(generator.pageCount(), 3);
    const QString file = m_dir.filePath("range.pdf");
    // First and last page count from 0 and both are written, so 1 and 2 are the pages printed as 2
    // and 3.
    report::PdfExport::write(generator, file, 1, 2);
    if (!installed("pdftotext"))
        GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_TRUE(run("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+2\n")));
    const QString text = run("pdftotext", {file, "-"});
    EXPECT_FALSE(text.contains("Página 1 de"));
    // The pages keep their numbers and the count of the whole report, not those of the two-page
    // file.
    EXPECT_TRUE(text.contains(QString("Página 2 de %1").arg(generator.pageCount())));
    EXPECT_TRUE(text.contains(QString("Página 3 de %1").arg(generator.pageCount())));
    EXPECT_FALSE(text.contains(QString("Página 4 de")));
}

// Texts printing the page count are written once the count is known, over the rest of their
// page: the pages still read and look as when they are drawn with the count at hand, whatever
// the texts' alignment (their width depends on the count).
TEST_F(PdfExportRangeTest, PageCountTextsWrittenAtTheEndLookAsDrawnInPlace)
{
    // Right-aligned, so where the text starts depends on how many digits the count has.
    report.pageFooter()
        ->addSystemText("count", report::SystemText::Kind::PageCount, QRectF(60, 0, 30, 4))
        ->setAlignment(Qt::AlignRight);
    report.pageFooter()->addLine("rule", QRectF(0, 4.5, 190, 0.5));
    for (int i = 0; i < 12; ++i)
        addRows(QString("G%1").arg(i), "x", 50);
    report::Generator generator(report);
    ASSERT_TRUE(generator.prepare());
    // From ten pages on the count has two digits, and pdftoppm pads its file numbers to two, as
    // the names below expect.
    ASSERT_GE(generator.pageCount(), 10);
    const QString inPlace = m_dir.filePath("inplace.pdf");
    {
        // The reference file: prepare() has counted the pages, so each is drawn with the count
        // already known.
        PdfDevice device(inPlace);
        device.setCreationTime(generator.printTime());
        for (int i = 0; i < generator.pageCount(); ++i)
            device.addPage(generator.page(i));
        device.finish();
    }
    const QString atTheEnd = m_dir.filePath("attheend.pdf");
    // A last page of -1 means up to the end; the 2 is the number of threads.
    report::PdfExport::write(generator, atTheEnd, 0, -1, 2);
    if (!installed("pdftoppm"))
        GTEST_SKIP() << "poppler-utils not installed";
    const QString text = run("pdftotext", {"-layout", atTheEnd, "-"});
    EXPECT_EQ(text, run("pdftotext", {"-layout", inPlace, "-"}));
    EXPECT_TRUE(text.contains(QString("Página 10 de %1").arg(generator.pageCount())));
    for (const QString& file : {inPlace, atTheEnd})
        run("pdftoppm", {"-r", "100", "-gray", file, m_dir.filePath(QFileInfo(file).baseName())});
    for (int page = 1; page <= generator.pageCount(); ++page) {
        // Page 3 is "-03.pgm"; the -gray option is what makes the files .pgm.
        const QString number = QString("-%1.pgm").arg(page, 2, 10, QLatin1Char('0'));
        const QImage expected(m_dir.filePath("inplace" + number));
        // Two images that failed to load compare equal, so a missing file has to be caught here.
        ASSERT_FALSE(expected.isNull()) << "page " << page;
        EXPECT_TRUE(QImage(m_dir.filePath("attheend" + number)) == expected) << "page " << page;
    }
}

} // namespace
