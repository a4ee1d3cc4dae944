/*
 * Writes a page count text in one of two forms, picked by the constructor: the bare count under a
 * caller's pattern, or a description filled with a page number and the count. The count arrives
 * only as an argument of text(), so one object can be written for different counts.
 */
#include "pagecounttext.h"

#include <QVariant>

namespace report {

namespace {

// Grouped in thousands, as the viewer's page box and status line write page numbers.
const DisplayFormat& grouped()
{
    static const DisplayFormat format(QStringLiteral("#,0"));
    return format;
}

} // namespace

PageCountText::PageCountText(const DisplayFormat& format, const FormatSettings& settings)
    : m_description(false)
    , m_format(format)
    , m_settings(settings)
{}

PageCountText::PageCountText(const QString& description, int pageNumber, const FormatSettings& settings)
    : m_description(true)
    , m_format(QString())
    , m_pattern(description)
    , m_pageNumber(pageNumber)
    , m_settings(settings)
{}

QString PageCountText::text(int pageCount) const
{
    if (!m_description)
        return m_format.format(QVariant(pageCount), m_settings);
    // Both numbers go in with a single arg() call: for the description "%1 / %2", page 1234 of
    // 5000 prints "1,234 / 5,000" where the group separator is a comma.
    return m_pattern.arg(grouped().format(QVariant(m_pageNumber), m_settings),
                         grouped().format(QVariant(pageCount), m_settings));
}

PageCountText PageCountText::onPage(int pageNumber) const
{
    PageCountText moved(*this);
    moved.m_pageNumber = pageNumber;
    return moved;
}

bool PageCountText::operator==(const PageCountText& other) const
{
    // Formats are compared by their pattern; one description on pages 3 and 4 gives unequal texts.
    return m_description == other.m_description && m_format.pattern() == other.m_format.pattern()
           && m_pattern == other.m_pattern && m_pageNumber == other.m_pageNumber
           && m_settings.decimalSeparator == other.m_settings.decimalSeparator
           && m_settings.groupSeparator == other.m_settings.groupSeparator
           && m_settings.shortDateFormat == other.m_settings.shortDateFormat
           && m_settings.longTimeFormat == other.m_settings.longTimeFormat;
}

} // namespace report
