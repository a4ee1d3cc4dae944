#pragma once

#include "band.h"
#include "fixeddecimal.h"

#include <QString>
#include <QVariant>

#include <string>
#include <vector>

namespace report {

class DataSource;
class DisplayFormat;
class Generator;
class SystemText;
class TextMatcher;
namespace detail {
struct Cursor;
}

// Tells, without building a page of a prepared report, whether the page could hold a text:
// from the rows the page covers, read through the report's data source, the running sums
// followed on from the page's counted ones, and its page number. A page it rules out holds no
// occurrence; one it lets through may hold none (a hidden component, a text wrapped across two
// lines) and must be built to know. Where it cannot tell, because a caption holds the text, a
// handler changed a text while the pages were counted, or a component is of a kind it does not
// know, it lets every page through.
class PageCandidates
{
public:
    // Both must outlive this, the generator prepared and unchanged.
    PageCandidates(const Generator& generator, const TextMatcher& matcher);

    // Reads the page's rows; throws what the data source throws.
    bool mayHold(int page);

private:
    // A data or sum text, where it prints, its column of the rows read, and the last value
    // looked at with its answer: neighbouring rows mostly repeat a value.
    struct Watched
    {
        const DisplayFormat* format = nullptr;
        bool wrap = false;
        Band::Kind band = Band::Kind::Detail;
        int level = -1;
        int column = -1;
        int slot = -1;
        int resetLevel = -1;
        // Numbers under its pattern can print every character of the text.
        bool numbersMayHold = true;
        int digitRun = -1;
        // No date, or no number, under its pattern can print the text.
        bool datesNever = false;
        bool numbersNever = false;
        QVariant lastValue;
        FixedDecimal lastSum;
        bool hasLast = false;
        bool lastHeld = false;
    };

    // A row's values, read when first asked for.
    struct Row
    {
        int row = -1;
        std::vector<QVariant> values;
        std::vector<char> read;
    };

    int column(int field);
    void watch(Band* band, int level, const std::vector<Band*>& groupHeaders);
    bool headersMayHold(int fromLevel);
    bool detailMayHold();
    bool footersMayHold(int fromLevel);
    bool textsMayHold(Band::Kind band, int fromLevel, Row& row);
    bool sumsInMayHold(Band::Kind band, int fromLevel);
    bool sumsMayHold(const std::vector<FixedDecimal>& sums);
    bool valueMayHold(Watched& watched, const QVariant& value);
    bool sumMayHold(Watched& watched, FixedDecimal value);
    bool numberMayHold(const Watched& watched, const QVariant& value) const;
    // Whether text, as the component prints it (wrapping or not), holds the searched one.
    bool holds(bool wrap, const QString& text) const;
    bool systemTextsMayHold(int page);
    bool systemTextHolds(const SystemText* text, int page) const;
    void moveTo(int row, Row& values);
    const QVariant& value(Row& row, int column);
    int breakLevel();

    const Generator& m_generator;
    const TextMatcher& m_matcher;
    DataSource* m_data = nullptr;
    int m_rows = 0;
    bool m_everyPage = false;
    int m_needleDigitRun = 0;
    // The folded text when it is all ASCII, else empty.
    std::string m_asciiNeedle;
    // The fields read of each row, and which of them the groups break on.
    std::vector<int> m_fields;
    std::vector<int> m_groupColumns;
    std::vector<Watched> m_texts;
    std::vector<Watched> m_sums;
    std::vector<const SystemText*> m_pageTexts;
    std::vector<FixedDecimal> m_running;
    Row m_row;
    Row m_previous;
    // The data source's row, -1 when unknown.
    int m_at = -1;
};

} // namespace report
