#pragma once

#include "pdfpagecontent.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class QImage;

namespace report::detail {

class Deflater;
class PdfContentDevice;
class PdfFont;
class PdfFontSet;
class PdfOutput;

// The document side of a PDF: takes drawn pages in order and writes them with the objects they
// refer to, each font and each distinct image once, keeping only object offsets and small
// tables in memory. The file takes its name only in finish(); a document destroyed before
// that leaves no file and any older file of that name untouched. Failures throw
// std::runtime_error naming the path.
class PdfDocument
{
public:
    PdfDocument(const QString& path, const QString& title);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The faces pages are drawn in, for the devices that draw them.
    PdfFontSet& fonts() { return *m_fonts; }
    // The creation date the file records; the time of finish() when not set.
    void setCreationTime(const QDateTime& time) { m_created = time; }
    // What the pages' page count texts print; needed before finish() when pages have them.
    void setPageCount(int pageCount) { m_pageCount = pageCount; }
    // Threads that draw the page count texts in finish(), the caller's included; 1 unless set.
    void setThreads(int threads) { m_threads = threads; }
    void addPage(const PdfPageContent& page);
    // The page count texts, fonts, page tree and cross-reference table; then the file is
    // renamed into place. Throws std::logic_error when pages wait for a count not given.
    void finish();

private:
    int fontObject(PdfFont* font);
    int imageObject(const QImage& image);
    int writeImage(const QImage& image);
    // The shared streams a page's own content stands between when it has page count texts.
    void writeBrackets();
    void writePageCountTexts();

    // A page's texts waiting for the page count, drawn at the end as a form the page shows:
    // m_waitingTexts[firstText, firstText + texts). Kept small, a long report has many.
    struct WaitingPage
    {
        int form = 0;
        double widthPt = 0.0;
        double heightPt = 0.0;
        int firstText = 0;
        int texts = 0;
    };
    // One of them: which of the distinct texts, on which page number.
    struct WaitingText
    {
        int kind = 0;
        int pageNumber = 0;
    };
    int waitingKind(const PdfPageContent::WaitingText& text);
    // The page count texts of a page, drawn as the content of its form.
    PdfPageContent drawPageCountTexts(const WaitingPage& waiting, PdfContentDevice& device) const;
    void writePageCountForm(const WaitingPage& waiting, const PdfPageContent& content);

    std::unique_ptr<PdfOutput> m_output;
    std::unique_ptr<Deflater> m_resourceDeflater;
    std::unique_ptr<PdfFontSet> m_fonts;
    std::string m_compressed;
    QString m_title;
    QDateTime m_created;
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_info = 0;
    int m_pageCount = -1;
    int m_threads = 1;
    int m_opening = 0;
    int m_closing = 0;
    std::vector<WaitingPage> m_waiting;
    std::vector<WaitingText> m_waitingTexts;
    // The distinct page count texts, each as on page 0: pages tell them apart by number only.
    std::vector<PdfPageContent::WaitingText> m_waitingKinds;
    std::vector<int> m_pages;
    // Fonts in the order pages first use them, with their objects.
    std::vector<std::pair<PdfFont*, int>> m_fontObjects;
    // Images written, by QImage cache key and by content.
    std::map<long long, int> m_imagesByKey;
    std::map<std::tuple<size_t, int, int, int>, int> m_imagesByContent;
};

} // namespace report::detail
