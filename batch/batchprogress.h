#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// How far a run of ven118-pdf is, on one line of standard error rewritten in place: the rows
// read and the pages written, each of its total once known. Only on a terminal; on a pipe or
// in a log it writes nothing, so their output stays what it was.
class BatchProgress
{
public:
    // Shows on stream when it is a terminal.
    explicit BatchProgress(std::FILE* stream);
    // Shows on stream whatever it is (tests).
    BatchProgress(std::FILE* stream, bool shown);
    ~BatchProgress();

    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    bool isShown() const { return m_shown; }
    void readingRows();
    // While rows arrive and pages are counted and written, all at once: the rows read so far,
    // the pages counted (all of them once `counted`) and the pages written.
    void writingPages(int rows, int pages, bool counted, int written);
    void writingRows(int rows, int totalRows);
    // Clears the line, so the program's own last words start at its beginning.
    void finish();

private:
    // Rewrites the line, at most ten times a second unless forced.
    void show(const QString& text, bool force = false);

    std::FILE* m_stream;
    bool m_shown;
    int m_width = 0;
    QElapsedTimer m_sinceShown;
};
