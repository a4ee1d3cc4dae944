/*
 * Keeps one status line up to date by returning to its start and writing over it. The public calls
 * build a text and pass it to show(), which drops updates that come too soon, and finish() blanks
 * the line.
 */
#include "batchprogress.h"

#include <algorithm>

#include <unistd.h>

namespace {

constexpr qint64 kIntervalMs = 100;

} // namespace

BatchProgress::BatchProgress(std::FILE* stream)
    : BatchProgress(stream, isatty(fileno(stream)) == 1)
{}

BatchProgress::BatchProgress(std::FILE* stream, bool shown)
    : m_stream(stream)
    , m_shown(shown)
{}

BatchProgress::~BatchProgress()
{
    finish();
}

void BatchProgress::readingRows()
{
    show(QStringLiteral("reading rows ..."), true);
}

void BatchProgress::writingPages(int rows, int pages, bool counted, int written)
{
    if (!counted) {
        show(QStringLiteral("%1 rows read, %2 pages counted, %3 written").arg(rows).arg(pages).arg(written));
        return;
    }
    // The last page is forced through, as the time limit could otherwise swallow the final count.
    show(QStringLiteral("%1 rows read, %2 of %3 pages written").arg(rows).arg(written).arg(pages),
         written == pages);
}

void BatchProgress::writingRows(int rows, int totalRows)
{
    show(QStringLiteral("%1 of %2 rows written").arg(rows).arg(totalRows), rows == totalRows);
}

void BatchProgress::finish()
{
    // Zero width means nothing is on the screen, so the destructor's call after an explicit
    // finish() writes nothing.
    if (!m_shown || m_width == 0)
        return;
    std::fprintf(m_stream, "\r%*s\r", m_width, "");
    std::fflush(m_stream);
    m_width = 0;
}

void BatchProgress::show(const QString& text, bool force)
{
    if (!m_shown)
        return;
    if (!force && m_sinceShown.isValid() && m_sinceShown.elapsed() < kIntervalMs)
        return;
    m_sinceShown.start();
    const QByteArray line = (QStringLiteral("ven118-pdf: ") + text).toUtf8();
    // Blanks over what a longer line before left on the screen.
    const int width = int(line.size());
    // After a line of 46 bytes, one of 40 is followed by 6 blanks.
    std::fprintf(m_stream, "\r%s%*s", line.constData(), width < m_width ? m_width - width : 0, "");
    std::fflush(m_stream);
    // Keeps the widest line so far, not the latest, so finish() blanks enough.
    m_width = std::max(m_width, width);
}
