#pragma once

#include "../fixeddecimal.h"

#include <any>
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

// Everything needed to build a page without the pages before it.
struct Checkpoint
{
    Cursor cursor;
    std::vector<bool> visibility; // bands, then components, in layout order
    std::any owner;
};

} // namespace report::detail
