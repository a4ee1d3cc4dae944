#pragma once

#include "displayformat.h"
#include "formatsettings.h"

#include <QString>

namespace report {

// A text that prints the report's page count, kept as what it takes to write it once the
// count is known: a file's pages are drawn while the pages after them are still counted.
class PageCountText
{
public:
    // The count alone in `format`.
    PageCountText(const DisplayFormat& format, const FormatSettings& settings);
    // A page description: %1 the page number, %2 the page count, each grouped in thousands.
    PageCountText(const QString& description, int pageNumber, const FormatSettings& settings);

    QString text(int pageCount) const;
    // The same text on another page; a count alone prints no page number.
    PageCountText onPage(int pageNumber) const;
    int pageNumber() const { return m_pageNumber; }

    bool operator==(const PageCountText& other) const;
    bool operator!=(const PageCountText& other) const { return !(*this == other); }

private:
    bool m_description;
    DisplayFormat m_format;
    QString m_pattern;
    int m_pageNumber = 0;
    FormatSettings m_settings;
};

} // namespace report
