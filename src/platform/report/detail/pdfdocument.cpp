/*
 * Turns drawn pages into the objects of a PDF file and ties them together at the end. addPage()
 * writes a page's content at once, along with images not seen before, but fonts get only an object
 * number, since their glyphs are still being gathered. Texts that print the page count are set
 * aside under a form number the page already refers to. finish() then draws those forms, writes
 * the fonts, and last the page tree, catalog and info, whose numbers the constructor reserved.
 * Pages go to addPage() in page order, before the one call to finish().
 */
#include "pdfdocument.h"

#include "deflater.h"
#include "../page.h"
#include "../styletable.h"
#include "pdfbuffer.h"
#include "pdfcontentdevice.h"
#include "pdffontset.h"
#include "pdfoutput.h"
#include "pdfpagecontent.h"
#include "platform/exec/orderedexecutor.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <stdexcept>

namespace report::detail {

PdfDocument::PdfDocument(const QString& path, const QString& title)
    : m_output(std::make_unique<PdfOutput>(path))
    , m_resourceDeflater(std::make_unique<Deflater>(6))
    , m_fonts(std::make_unique<PdfFontSet>(*m_output))
    , m_title(title)
{
    // Reserved before the first page because each page names the tree as its parent, while the
    // tree itself can be written only when the list of pages is complete.
    m_catalog = m_output->reserve();
    m_pageTree = m_output->reserve();
    m_info = m_output->reserve();
}

PdfDocument::~PdfDocument() = default;

// Gives a font its object number on first use. Only the number is taken here; finish() writes the
// font, so glyphs marked by later pages still get in. An entry's position also sets the number
// finish() passes to the font.
int PdfDocument::fontObject(PdfFont* font)
{
    auto found = std::find_if(m_fontObjects.begin(), m_fontObjects.end(),
                              [font](const auto& entry) { return entry.first == font; });
    if (found == m_fontObjects.end())
        found = m_fontObjects.insert(found, {font, m_output->reserve()});
    return found->second;
}

int PdfDocument::imageObject(const QImage& image)
{
    // The cache key is tried first because it needs no pass over the pixels. A second load of the
    // same picture has a new key, misses here, is matched by content and then remembered under the
    // new key too.
    auto found = m_imagesByKey.find(image.cacheKey());
    if (found == m_imagesByKey.end()) {
        // The same picture loaded again (say, a logo read per page) is still stored once.
        const auto content = std::make_tuple(qHashBits(image.constBits(), size_t(image.sizeInBytes())),
                                             image.width(), image.height(), int(image.format()));
        auto same = m_imagesByContent.find(content);
        if (same == m_imagesByContent.end())
            same = m_imagesByContent.emplace(content, writeImage(image)).first;
        found = m_imagesByKey.emplace(image.cacheKey(), same->second).first;
    }
    return found->second;
}

int PdfDocument::writeImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    std::string pixels;
    pixels.reserve(size_t(width) * size_t(height) * 3);
    // Rows are copied one by one because QImage pads scan lines to four bytes: a row 5 pixels wide
    // holds 15 bytes of colour in a 16-byte line, and the PDF wants the 15 alone.
    for (int row = 0; row < height; ++row)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(row)), size_t(width) * 3);
    const std::string size = "/Width " + std::to_string(width) + "\n/Height " + std::to_string(height)
                             + "\n/BitsPerComponent 8\n";
    int mask = 0;
    if (image.hasAlphaChannel()) {
        const QImage alphaImage = image.convertToFormat(QImage::Format_Alpha8);
        std::string alphas;
        alphas.reserve(size_t(width) * size_t(height));
        for (int row = 0; row < height; ++row)
            alphas.append(reinterpret_cast<const char*>(alphaImage.constScanLine(row)), size_t(width));
        // The mask goes out in full before the colours are compressed, as both pass through
        // m_compressed. A mask of 0 means no alpha channel and leaves /SMask out.
        mask = m_output->reserve();
        m_resourceDeflater->compress(alphas.data(), alphas.size(), m_compressed);
        m_output->writeStream(mask, "/Type /XObject\n/Subtype /Image\n" + size + "/ColorSpace /DeviceGray\n",
                              m_compressed);
    }
    const int object = m_output->reserve();
    m_resourceDeflater->compress(pixels.data(), pixels.size(), m_compressed);
    std::string dictionary = "/Type /XObject\n/Subtype /Image\n" + size + "/ColorSpace /DeviceRGB\n";
    if (mask)
        dictionary += "/SMask " + std::to_string(mask) + " 0 R\n";
    m_output->writeStream(object, dictionary, m_compressed);
    return object;
}

void PdfDocument::addPage(const PdfPageContent& page)
{
    // Glyphs are marked here, in page order, so the file does not depend on which thread drew
    // which page.
    for (const PdfPageContent::Glyph& used : page.glyphs)
        used.font->markUsed(used.glyph, used.character);
    // Fonts, images and brackets are settled before the page object is begun, since writing an
    // image or the brackets begins objects of its own, which must not land inside the page's.
    std::vector<int> fonts;
    for (PdfFont* font : page.fonts)
        fonts.push_back(fontObject(font));
    std::vector<int> images;
    for (const QImage& image : page.images)
        images.push_back(imageObject(image));

    const int contents = m_output->reserve();
    m_output->writeStream(contents, "", page.stream);
    int form = 0;
    if (!page.waitingTexts.empty()) {
        writeBrackets();
        form = m_output->reserve();
        // The range is recorded before the texts are appended, so the current size is its start:
        // with 2 texts stored and 3 on this page, the entry reads firstText 2, texts 3.
        m_waiting.push_back(
            {form, page.widthPt, page.heightPt, int(m_waitingTexts.size()), int(page.waitingTexts.size())});
        for (const PdfPageContent::WaitingText& text : page.waitingTexts)
            m_waitingTexts.push_back({waitingKind(text), text.text->pageNumber()});
    }
    const int object = m_output->reserve();
    m_pages.push_back(object);
    PdfBuffer& out = m_output->out();
    m_output->beginObject(object);
    out.append("<< /Type /Page\n/Parent ");
    out.appendRef(m_pageTree);
    out.append("\n/MediaBox [0 0 ");
    out.appendNumber(page.widthPt);
    out.append(' ');
    out.appendNumber(page.heightPt);
    out.append("]\n/Resources <<");
    // Named /F1, /F2, ... and /I1, /I2, ... as the page's content stream names them.
    const auto appendNames = [&out](char prefix, const std::vector<int>& objects) {
        for (size_t i = 0; i < objects.size(); ++i) {
            out.append(' ');
            out.append('/');
            out.append(prefix);
            out.appendInt((long long)i + 1);
            out.append(' ');
            out.appendRef(objects[i]);
        }
    };
    if (!fonts.empty()) {
        out.append(" /Font <<");
        appendNames('F', fonts);
        out.append(" >>");
    }
    if (!images.empty() || form) {
        out.append(" /XObject <<");
        appendNames('I', images);
        // Out of the /I names, so the page's own stream names its images as it would alone.
        if (form) {
            out.append(" /P ");
            out.appendRef(form);
        }
        out.append(" >>");
    }
    out.append(" >>\n/Contents ");
    // A viewer reads the array as one stream: q, the page's content, then Q and /P Do. The
    // resource name /P above has to match the one in writeBrackets().
    if (form) {
        out.append('[');
        out.appendRef(m_opening);
        out.append(' ');
        out.appendRef(contents);
        out.append(' ');
        out.appendRef(m_closing);
        out.append(']');
    } else {
        out.appendRef(contents);
    }
    out.append(" >>\n");
    m_output->endObject();
}

// The page's own stream runs between "q" and "Q", so the form of its page count texts starts
// from the page's initial graphics state whatever the page left set.
void PdfDocument::writeBrackets()
{
    // Written once, for the first page that needs them, and shared by later ones; 0 stands for not
    // written yet.
    if (m_opening)
        return;
    m_opening = m_output->reserve();
    m_resourceDeflater->compress("q\n", 2, m_compressed);
    m_output->writeStream(m_opening, "", m_compressed);
    m_closing = m_output->reserve();
    static const char closing[] = "Q\n/P Do\n";
    m_resourceDeflater->compress(closing, sizeof(closing) - 1, m_compressed);
    m_output->writeStream(m_closing, "", m_compressed);
}

int PdfDocument::waitingKind(const PdfPageContent::WaitingText& text)
{
    // Taking the number off lets footers that differ only by page share one entry: pages 1 and 2
    // with the same rectangle, style and text get the same kind, and the number is kept in
    // WaitingText.
    const PageCountText kind = text.text->onPage(0);
    for (size_t i = 0; i < m_waitingKinds.size(); ++i) {
        const PdfPageContent::WaitingText& known = m_waitingKinds[i];
        if (known.rect == text.rect && known.style == text.style && *known.text == kind)
            return int(i);
    }
    m_waitingKinds.push_back({text.rect, text.style, std::make_shared<const PageCountText>(kind)});
    return int(m_waitingKinds.size()) - 1;
}

void PdfDocument::writePageCountTexts()
{
    if (m_waiting.empty())
        return;
    if (m_pageCount < 0)
        throw std::logic_error("Documento sem o número de páginas que as páginas imprimem");
    // Drawn in batches on every thread the export has, written in page order: a long report
    // has one form a page, and this is the last thing between its last page and its file.
    const int threads = std::max(1, m_threads);
    std::vector<std::unique_ptr<PdfContentDevice>> devices(static_cast<size_t>(threads));
    exec::OrderedExecutor::Options options;
    // The calling thread is left out of the executor's number: with m_threads 4 there are 3
    // workers, 4 device slots and a window of 8.
    options.threads = threads - 1;
    options.window = size_t(2 * threads);
    options.onThreadStart = [this, &devices](int thread) {
        devices[size_t(thread)] = std::make_unique<PdfContentDevice>(*m_fonts, 6);
    };
    exec::OrderedExecutor executor(options);
    constexpr size_t kBatch = 32;
    for (size_t first = 0; first < m_waiting.size(); first += kBatch) {
        // 70 waiting pages make the batches [0, 32), [32, 64) and [64, 70). Both closures share
        // `drawn`, which keeps a batch alive after this iteration ends.
        const size_t last = std::min(first + kBatch, m_waiting.size());
        auto drawn = std::make_shared<std::vector<PdfPageContent>>();
        // Drawing only reads the waiting lists and uses the device of its own thread; marking
        // glyphs and writing to m_output are left to the second closure, which runs in order.
        executor.submit(
            [this, &devices, drawn, first, last](int thread) {
                for (size_t i = first; i < last; ++i)
                    drawn->push_back(drawPageCountTexts(m_waiting[i], *devices[size_t(thread)]));
            },
            [this, drawn, first] {
                for (size_t i = 0; i < drawn->size(); ++i)
                    writePageCountForm(m_waiting[first + i], (*drawn)[i]);
            });
    }
    // Must come before the lists are cleared, as batches still running index into them.
    executor.finish();
    m_waiting.clear();
    m_waitingTexts.clear();
    m_waitingKinds.clear();
}

PdfPageContent PdfDocument::drawPageCountTexts(const WaitingPage& waiting, PdfContentDevice& device) const
{
    constexpr double kMmPerPoint = 25.4 / 72.0;
    auto styles = std::make_shared<StyleTable>();
    // Page takes millimetres while the waiting entry holds points: 841.89 points times 25.4 / 72
    // gives 297 mm.
    Page page(QSizeF(waiting.widthPt * kMmPerPoint, waiting.heightPt * kMmPerPoint), styles);
    for (int i = waiting.firstText; i < waiting.firstText + waiting.texts; ++i) {
        const WaitingText& text = m_waitingTexts[size_t(i)];
        const PdfPageContent::WaitingText& kind = m_waitingKinds[size_t(text.kind)];
        page.addText(kind.rect, styles->add(kind.style),
                     kind.text->onPage(text.pageNumber).text(m_pageCount));
    }
    renderPage(page, device);
    // Returned as a copy, because the device reuses its content for the next page it draws.
    return device.content();
}

void PdfDocument::writePageCountForm(const WaitingPage& waiting, const PdfPageContent& content)
{
    // These glyphs may be ones no page has used, so they have to be marked before finish() writes
    // the fonts.
    for (const PdfPageContent::Glyph& used : content.glyphs)
        used.font->markUsed(used.glyph, used.character);
    std::string dictionary = "/Type /XObject\n/Subtype /Form\n/BBox [0 0 ";
    PdfBuffer numbers;
    numbers.appendNumber(waiting.widthPt);
    numbers.append(' ');
    numbers.appendNumber(waiting.heightPt);
    dictionary += numbers.bytes();
    dictionary += "]\n/Resources << /Font <<";
    for (size_t i = 0; i < content.fonts.size(); ++i)
        dictionary += " /F" + std::to_string(i + 1) + " " + std::to_string(fontObject(content.fonts[i]))
                      + " 0 R";
    dictionary += " >> >>\n";
    m_output->writeStream(waiting.form, dictionary, content.stream);
}

void PdfDocument::finish()
{
    // Comes first because the forms can add fonts to m_fontObjects and glyphs to known ones; a
    // font written earlier would lack them.
    writePageCountTexts();
    for (size_t i = 0; i < m_fontObjects.size(); ++i)
        m_fontObjects[i].first->write(*m_output, *m_resourceDeflater, m_fontObjects[i].second, int(i) + 1);
    PdfBuffer& out = m_output->out();
    m_output->beginObject(m_pageTree);
    out.append("<< /Type /Pages\n/Count ");
    out.appendInt((long long)m_pages.size());
    out.append("\n/Kids [");
    for (size_t i = 0; i < m_pages.size(); ++i) {
        out.append(i % 16 == 15 ? '\n' : ' ');
        out.appendRef(m_pages[i]);
    }
    out.append("] >>\n");
    m_output->endObject();

    m_output->beginObject(m_catalog);
    out.append("<< /Type /Catalog\n/Pages ");
    out.appendRef(m_pageTree);
    out.append(" >>\n");
    m_output->endObject();

    const QDateTime created = m_created.isValid() ? m_created : QDateTime::currentDateTime();
    m_output->beginObject(m_info);
    out.append("<< /Creator (ven118)\n/Producer (ven118 report)\n/CreationDate (D:");
    out.append(created.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString());
    out.append("Z)");
    if (!m_title.isEmpty()) {
        out.append("\n/Title ");
        out.appendTextString(
            std::u16string_view(reinterpret_cast<const char16_t*>(m_title.utf16()), size_t(m_title.size())));
    }
    out.append(" >>\n");
    m_output->endObject();
    m_output->finish(m_catalog, m_info);
}

} // namespace report::detail
