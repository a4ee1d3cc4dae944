#pragma once

#include "../fixeddecimal.h"

#include <any>
#include <cstdint>
#include <vector>

namespace report::detail {

// Where the walk through the band sequence stands.
enum class Step : unsigned char { GroupHeader, Detail, GroupFooter, Summary, Done };

// The walk's own state: enough, with the data source, to go on from here.
struct Cursor
{
    int row = 0;
    Step step = Step::Detail;
    int level = 0; // group of the header or footer step
    int breakLevel = 0; // outermost group closed by the footers under way
    bool lastRow = false; // the footers under way close the report
    bool pending = false; // the step's band has run its handler and waits for a new page
    double bandOffset = 0; // part of a band taller than a page already printed
    std::vector<FixedDecimal> sums;
    std::vector<int> groupStart;

    bool operator==(const Cursor& other) const
    {
        return row == other.row && step == other.step && level == other.level
               && breakLevel == other.breakLevel && lastRow == other.lastRow && pending == other.pending
               && bandOffset == other.bandOffset && sums == other.sums && groupStart == other.groupStart;
    }
};

// The answers, in order, of a page's first 64 look-aheads (whether to break the page before a
// group header): a page built again takes them instead of measuring the groups again.
struct LookAheads
{
    static constexpr int kMost = 64;
    std::uint64_t breaks = 0;
    int count = 0;

    void add(bool breaks);
};

// Everything needed to build a page without the pages before it.
struct Checkpoint
{
    Cursor cursor;
    std::vector<bool> visibility; // bands, then components, in layout order
    std::any owner;
    LookAheads lookAheads; // the page's, once it is counted
};

} // namespace report::detail
