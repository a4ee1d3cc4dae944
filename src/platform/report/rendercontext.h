#pragma once

#include "fixeddecimal.h"
#include "formatsettings.h"

#include <QDateTime>

#include <vector>

namespace report {

class DataSource;

// What components read while a band is placed: the current row, the running sums, the page.
struct RenderContext
{
    const DataSource* data = nullptr;
    FormatSettings settings;
    const std::vector<FixedDecimal>* sums = nullptr;
    int pageNumber = 0;
    int pageCount = 0;
    QDateTime printTime;
};

} // namespace report
