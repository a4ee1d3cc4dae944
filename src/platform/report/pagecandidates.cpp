#include "pagecandidates.h"

#include "datasource.h"
#include "datatext.h"
#include "generator.h"
#include "group.h"
#include "label.h"
#include "line.h"
#include "picture.h"
#include "report.h"
#include "shape.h"
#include "sumtext.h"
#include "systemtext.h"
#include "textmatcher.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

int digitsOf(unsigned long long value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Without a pattern a decimal prints its integer digits and its decimals up to the last one
// that is not zero.
int plainDigitRun(FixedDecimal value)
{
    const std::int64_t units = value.units();
    const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                                   : static_cast<unsigned long long>(units);
    unsigned long long fraction = magnitude % FixedDecimal::kUnit;
    int decimals = fraction == 0 ? 0 : FixedDecimal::kScale;
    for (; fraction != 0 && fraction % 10 == 0; fraction /= 10)
        --decimals;
    return std::max(digitsOf(magnitude / FixedDecimal::kUnit), decimals);
}

// The longest run of digits a number prints with when it has no pattern, -1 when unknown.
int plainDigitRun(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<FixedDecimal>())
        return plainDigitRun(value.value<FixedDecimal>());
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = std::fabs(value.toDouble());
        return std::trunc(number) == number && number < 1e15
                   ? digitsOf(static_cast<unsigned long long>(number))
                   : -1;
    }
    case QMetaType::ULongLong:
        return digitsOf(value.toULongLong());
    default: {
        const qlonglong number = value.toLongLong();
        return digitsOf(number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                   : static_cast<unsigned long long>(number));
    }
    }
}

int longestDigitRun(const QString& text)
{
    int longest = 0;
    int run = 0;
    for (const QChar c : text) {
        run = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Whether a number under the format could print every character of the folded text: digits,
// signs, separators, the pattern's literals, and the exponent, "inf" and "nan" of a double.
bool numbersCanPrint(const QString& folded, const DisplayFormat& format, const FormatSettings& settings)
{
    const QString alphabet = QStringLiteral("0123456789-+einfa") + TextMatcher::fold(format.pattern())
                             + TextMatcher::fold(QString(settings.decimalSeparator))
                             + TextMatcher::fold(QString(settings.groupSeparator));
    return std::all_of(folded.begin(), folded.end(), [&](QChar c) { return alphabet.contains(c); });
}

bool isKnownPlainComponent(const Component* component)
{
    const QMetaObject* kind = component->metaObject();
    return kind == &Line::staticMetaObject || kind == &Shape::staticMetaObject
           || kind == &Picture::staticMetaObject;
}

} // namespace

PageCandidates::PageCandidates(const Generator& generator, const TextMatcher& matcher)
    : m_generator(generator)
    , m_matcher(matcher)
    , m_data(generator.report().dataSource())
    , m_rows(generator.rowCount())
    , m_needleDigitRun(longestDigitRun(matcher.folded()))
{
    const Report& report = generator.report();
    m_everyPage = generator.textsChangedWhileCounting() || !m_data || m_rows == 0
                  || generator.pageCount() == 0;
    if (m_everyPage)
        return;
    std::vector<Band*> groupHeaders;
    for (const Group* group : report.groups()) {
        m_groupFields.push_back(m_data->requireField(group->field()));
        groupHeaders.push_back(group->header());
    }
    const std::vector<Group*>& groups = report.groups();
    for (Band* band : report.bands()) {
        int level = -1;
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i]->header() == band || groups[i]->footer() == band)
                level = int(i);
        }
        watch(band, level, groupHeaders);
        if (m_everyPage)
            return;
    }
}

void PageCandidates::watch(Band* band, int level, const std::vector<Band*>& groupHeaders)
{
    const Report& report = m_generator.report();
    const FormatSettings& settings = report.formatSettings();
    for (const Component* component : band->components()) {
        const QMetaObject* kind = component->metaObject();
        if (isKnownPlainComponent(component))
            continue;
        if (kind == &Label::staticMetaObject) {
            m_everyPage = m_matcher.contains(static_cast<const Label*>(component)->caption());
        } else if (kind == &SystemText::staticMetaObject) {
            m_pageTexts.push_back(static_cast<const SystemText*>(component));
        } else if (kind == &DataText::staticMetaObject || kind == &SumText::staticMetaObject) {
            const auto* text = static_cast<const TextComponent*>(component);
            Watched watched;
            watched.format = &text->displayFormat();
            watched.band = band->kind();
            watched.level = level;
            watched.numbersMayHold = numbersCanPrint(m_matcher.folded(), *watched.format, settings);
            watched.digitRun = watched.format->longestDigitRun(settings);
            if (kind == &DataText::staticMetaObject) {
                watched.field = m_data->requireField(static_cast<const DataText*>(text)->field());
                m_texts.push_back(watched);
            } else {
                const auto* sum = static_cast<const SumText*>(text);
                const auto reset = std::find(groupHeaders.begin(), groupHeaders.end(),
                                             sum->resetGroup() ? sum->resetGroup()->header() : nullptr);
                watched.field = sum->fieldIndex();
                watched.slot = sum->slot();
                watched.resetLevel = reset == groupHeaders.end() ? -1 : int(reset - groupHeaders.begin());
                // A sum prints only numbers: one that can never print the text is not followed.
                if (watched.numbersMayHold && (watched.digitRun < 0 || m_needleDigitRun <= watched.digitRun))
                    m_sums.push_back(watched);
            }
        } else {
            m_everyPage = true;
        }
        if (m_everyPage)
            return;
    }
}

bool PageCandidates::mayHold(int page)
{
    if (m_everyPage)
        return true;
    if (systemTextsMayHold(page))
        return true;
    const detail::Cursor& start = m_generator.pageStart(page);
    const int first = std::min(start.row, m_rows - 1);
    const int last = page + 1 < m_generator.pageCount()
                         ? std::min(m_generator.pageStart(page + 1).row, m_rows - 1)
                         : m_rows - 1;
    // The rows of the headers reprinted at the top, then every row the page may print from.
    for (const int row : start.groupStart) {
        m_data->seek(row);
        if (rowMayHold())
            return true;
    }
    for (int row = first; row <= last; ++row) {
        m_data->seek(row);
        if (rowMayHold())
            return true;
    }
    return sumsMayHold(page, start, first, last);
}

bool PageCandidates::rowMayHold()
{
    for (Watched& watched : m_texts) {
        if (valueMayHold(watched, m_data->value(watched.field)))
            return true;
    }
    return false;
}

bool PageCandidates::valueMayHold(Watched& watched, const QVariant& value)
{
    if (watched.hasLast && value.typeId() == watched.lastValue.typeId() && value == watched.lastValue)
        return watched.lastHeld;
    bool held = false;
    if (value.isNull())
        held = false;
    else if (value.typeId() == QMetaType::QString)
        held = m_matcher.contains(value.toString()); // a format prints a text as it is
    else if (!DisplayFormat::printsAsNumber(value) || numberMayHold(watched, value))
        held = m_matcher.contains(watched.format->format(value, m_generator.report().formatSettings()));
    watched.lastValue = value;
    watched.hasLast = true;
    watched.lastHeld = held;
    return held;
}

bool PageCandidates::sumMayHold(Watched& watched, FixedDecimal value)
{
    if (watched.hasLast && value == watched.lastSum)
        return watched.lastHeld;
    bool held = true;
    if (watched.digitRun < 0 && watched.format->pattern().isEmpty())
        held = m_needleDigitRun <= plainDigitRun(value);
    if (held)
        held = m_matcher.contains(watched.format->format(value, m_generator.report().formatSettings()));
    watched.lastSum = value;
    watched.hasLast = true;
    watched.lastHeld = held;
    return held;
}

bool PageCandidates::numberMayHold(const Watched& watched, const QVariant& value) const
{
    if (!watched.numbersMayHold)
        return false;
    int run = watched.digitRun;
    if (run < 0 && watched.format->pattern().isEmpty())
        run = plainDigitRun(value);
    return run < 0 || m_needleDigitRun <= run;
}

bool PageCandidates::systemTextsMayHold(int page)
{
    RenderContext context;
    context.settings = m_generator.report().formatSettings();
    context.pageNumber = page + 1;
    context.pageCount = m_generator.pageCount();
    context.printTime = m_generator.printTime();
    return std::any_of(m_pageTexts.begin(), m_pageTexts.end(),
                       [&](const SystemText* text) { return m_matcher.contains(text->text(context)); });
}

// Follows the running sums over the page's rows as the walk changes them (reset where a group
// starts, added to on each detail row) and looks at each value where a band holding the sum
// may print it, and at the page's first and last values, which its page header and footer
// print. More values are looked at than print, never fewer.
bool PageCandidates::sumsMayHold(int page, const detail::Cursor& start, int first, int last)
{
    if (m_sums.empty())
        return false;
    if (allSumsMayHold(start.sums))
        return true;
    if (page + 1 < m_generator.pageCount() && allSumsMayHold(m_generator.pageStart(page + 1).sums))
        return true;
    using detail::Step;
    if (start.step == Step::Summary || start.step == Step::Done)
        return false;
    m_running = start.sums;
    m_data->seek(first);
    readGroupValues(m_groupValues);
    if (start.step == Step::GroupHeader && sumsInMayHold(Band::Kind::GroupHeader, start.level))
        return true;
    const auto addRow = [this] {
        for (const Watched& watched : m_sums)
            m_running[size_t(watched.slot)] += FixedDecimal::fromVariant(m_data->value(watched.field));
        return sumsInMayHold(Band::Kind::Detail, -1);
    };
    if ((start.step == Step::GroupHeader || (start.step == Step::Detail && !start.pending)) && addRow())
        return true;
    const int groups = int(m_groupFields.size());
    for (int row = first + 1; row <= last + 1; ++row) {
        int level = 0;
        if (row < m_rows) {
            m_data->seek(row);
            readGroupValues(m_nextGroupValues);
            level = breakLevel(m_groupValues, m_nextGroupValues);
            std::swap(m_groupValues, m_nextGroupValues);
        }
        if (level < groups && sumsInMayHold(Band::Kind::GroupFooter, level))
            return true;
        if (row > last || row >= m_rows)
            break;
        if (level < groups && sumsInMayHold(Band::Kind::GroupHeader, level))
            return true;
        if (addRow())
            return true;
    }
    return allSumsMayHold(m_running);
}

// The sums in bands of that kind at fromLevel and below (groups' bands; -1 for the others); before a group
// header also once its sums are reset, a header printing both the ones reset and the ones not yet reset.
bool PageCandidates::sumsInMayHold(Band::Kind band, int fromLevel)
{
    const auto look = [&] {
        for (Watched& watched : m_sums) {
            if (watched.band == band && watched.level >= fromLevel
                && sumMayHold(watched, m_running[size_t(watched.slot)]))
                return true;
        }
        return false;
    };
    if (look())
        return true;
    if (band != Band::Kind::GroupHeader)
        return false;
    for (const Watched& watched : m_sums) {
        if (watched.resetLevel >= fromLevel)
            m_running[size_t(watched.slot)] = FixedDecimal();
    }
    return look();
}

bool PageCandidates::allSumsMayHold(const std::vector<FixedDecimal>& sums)
{
    for (Watched& watched : m_sums) {
        if (sumMayHold(watched, sums[size_t(watched.slot)]))
            return true;
    }
    return false;
}

void PageCandidates::readGroupValues(std::vector<QVariant>& values) const
{
    values.clear();
    for (const int field : m_groupFields)
        values.push_back(m_data->value(field));
}

int PageCandidates::breakLevel(const std::vector<QVariant>& before, const std::vector<QVariant>& after) const
{
    for (size_t level = 0; level < before.size(); ++level) {
        if (before[level] != after[level])
            return int(level);
    }
    return int(before.size());
}

} // namespace report
