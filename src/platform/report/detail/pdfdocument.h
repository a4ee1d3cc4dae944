#pragma once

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
class PdfFont;
class PdfFontSet;
class PdfOutput;
struct PdfPageContent;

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
    void addPage(const PdfPageContent& page);
    // Fonts, page tree and cross-reference table; then the file is renamed into place.
    void finish();

private:
    int fontObject(PdfFont* font);
    int imageObject(const QImage& image);
    int writeImage(const QImage& image);

    std::unique_ptr<PdfOutput> m_output;
    std::unique_ptr<Deflater> m_resourceDeflater;
    std::unique_ptr<PdfFontSet> m_fonts;
    std::string m_compressed;
    QString m_title;
    QDateTime m_created;
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_info = 0;
    std::vector<int> m_pages;
    // Fonts in the order pages first use them, with their objects.
    std::vector<std::pair<PdfFont*, int>> m_fontObjects;
    // Images written, by QImage cache key and by content.
    std::map<long long, int> m_imagesByKey;
    std::map<std::tuple<size_t, int, int, int>, int> m_imagesByContent;
};

} // namespace report::detail
