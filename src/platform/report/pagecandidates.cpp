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
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace report {

namespace {

// Compares the common types directly: QVariant's own comparison goes through its meta type.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const int type = a.typeId();
    if (type != b.typeId())
        return false;
    switch (type) {
    case QMetaType::Int:
        return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
    case QMetaType::Double:
        return *static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData());
    case QMetaType::QString:
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    default:
        return a == b;
    }
}

// An integer without a pattern prints as its decimal digits, which folding leaves as they are.
bool plainIntegerHolds(qlonglong value, const std::string& needle)
{
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string_view(digits.data(), size_t(end - digits.data())).find(needle)
           != std::string_view::npos;
}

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

// A text as a wrapping component prints it, its lines joined: single spaces between words,
// so each line it prints is a part of this.
QString asWrapped(const QString& text)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (QString& paragraph : paragraphs)
        paragraph = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    return paragraphs.join(QLatin1Char('\n'));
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
    const QString& folded = matcher.folded();
    if (std::all_of(folded.begin(), folded.end(), [](QChar c) { return c.unicode() < 0x80; }))
        m_asciiNeedle = folded.toStdString();
    const Report& report = generator.report();
    m_everyPage = generator.textsChangedWhileCounting() || !m_data || m_rows == 0
                  || generator.pageCount() == 0;
    if (m_everyPage)
        return;
    std::vector<Band*> groupHeaders;
    for (const Group* group : report.groups()) {
        m_groupColumns.push_back(column(m_data->requireField(group->field())));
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
    // Sums of one field side by side, so each row's amount is converted once.
    std::stable_sort(m_sums.begin(), m_sums.end(),
                     [](const Watched& a, const Watched& b) { return a.column < b.column; });
}

int PageCandidates::column(int field)
{
    const auto found = std::find(m_fields.begin(), m_fields.end(), field);
    if (found != m_fields.end())
        return int(found - m_fields.begin());
    m_fields.push_back(field);
    return int(m_fields.size()) - 1;
}

void PageCandidates::watch(Band* band, int level, const std::vector<Band*>& groupHeaders)
{
    const FormatSettings& settings = m_generator.formatSettings();
    for (const Component* component : band->components()) {
        const QMetaObject* kind = component->metaObject();
        if (isKnownPlainComponent(component))
            continue;
        if (kind == &Label::staticMetaObject) {
            const auto* label = static_cast<const Label*>(component);
            m_everyPage = holds(label->wordWrap(), label->caption());
        } else if (kind == &SystemText::staticMetaObject) {
            const auto* text = static_cast<const SystemText*>(component);
            // The print time and the page count print the same on every page.
            if (text->kind() == SystemText::Kind::PrintDateTime
                || text->kind() == SystemText::Kind::PageCount)
                m_everyPage = systemTextHolds(text, 0);
            else
                m_pageTexts.push_back(text);
        } else if (kind == &DataText::staticMetaObject || kind == &SumText::staticMetaObject) {
            const auto* text = static_cast<const TextComponent*>(component);
            Watched watched;
            watched.format = &text->displayFormat();
            watched.wrap = text->wordWrap();
            watched.band = band->kind();
            watched.level = level;
            watched.numbersMayHold = numbersCanPrint(m_matcher.folded(), *watched.format, settings);
            watched.digitRun = watched.format->longestDigitRun(settings);
            const QString& pattern = watched.format->pattern();
            const int dateDigitRun = pattern.isEmpty() ? std::max(
                                         DisplayFormat::longestDateDigitRun(settings.shortDateFormat),
                                         DisplayFormat::longestDateDigitRun(settings.longTimeFormat))
                                                       : DisplayFormat::longestDateDigitRun(pattern);
            watched.datesNever = m_needleDigitRun > dateDigitRun;
            watched.numbersNever = !watched.numbersMayHold
                                   || (watched.digitRun >= 0 && m_needleDigitRun > watched.digitRun);
            if (kind == &DataText::staticMetaObject) {
                const int field = m_data->requireField(static_cast<const DataText*>(text)->field());
                // A column the text can never print from need not be read at all.
                const DataSource::FieldKind values = m_data->fieldKind(field);
                if ((values == DataSource::FieldKind::Number && watched.numbersNever)
                    || (values == DataSource::FieldKind::DateTime && watched.datesNever))
                    continue;
                watched.column = column(field);
                m_texts.push_back(watched);
            } else {
                const auto* sum = static_cast<const SumText*>(text);
                const auto reset = std::find(groupHeaders.begin(), groupHeaders.end(),
                                             sum->resetGroup() ? sum->resetGroup()->header() : nullptr);
                watched.slot = sum->slot();
                watched.resetLevel = reset == groupHeaders.end() ? -1 : int(reset - groupHeaders.begin());
                // A sum prints only numbers: one that can never print the text is not followed.
                if (watched.numbersMayHold
                    && (watched.digitRun < 0 || m_needleDigitRun <= watched.digitRun)) {
                    watched.column = column(sum->fieldIndex());
                    m_sums.push_back(watched);
                }
            }
        } else {
            m_everyPage = true;
        }
        if (m_everyPage)
            return;
    }
}

// Walks the page's rows as the generator walks them, each read once: the running sums reset
// where a group starts and added to on each detail row, each data or sum text looked at where
// a band holding it may print: group headers where a group starts, footers where one ends, the
// detail on every row, anything on the page's first row, the page's bands on its last. The
// sums are also looked at as they stood when the page and the next were counted, which the page
// header, the reprinted headers and the page footer print. More is looked at than prints, never
// less.
bool PageCandidates::mayHold(int page)
{
    if (m_everyPage)
        return true;
    if (systemTextsMayHold(page))
        return true;
    const detail::Cursor& start = m_generator.pageStart(page);
    const bool lastPage = page + 1 == m_generator.pageCount();
    const int first = std::min(start.row, m_rows - 1);
    const int last = lastPage ? m_rows - 1 : std::min(m_generator.pageStart(page + 1).row, m_rows - 1);
    m_at = -1;
    // A header reprinted from a row of the page is looked at with that row.
    for (const int row : start.groupStart) {
        if (row >= first && row <= last)
            continue;
        moveTo(row, m_row);
        if (textsMayHold(Band::Kind::GroupHeader, 0, m_row))
            return true;
    }
    if (sumsMayHold(start.sums) || (!lastPage && sumsMayHold(m_generator.pageStart(page + 1).sums)))
        return true;
    m_running = start.sums;
    moveTo(first, m_row);
    if (std::any_of(m_texts.begin(), m_texts.end(),
                    [this](Watched& watched) { return valueMayHold(watched, value(m_row, watched.column)); }))
        return true;
    using detail::Step;
    const bool walking = start.step != Step::Summary && start.step != Step::Done;
    if (walking && start.step == Step::GroupHeader && headersMayHold(start.level))
        return true;
    if (walking && (start.step == Step::GroupHeader || (start.step == Step::Detail && !start.pending))
        && detailMayHold())
        return true;
    const int groups = int(m_groupColumns.size());
    for (int row = first + 1; walking && row <= last + 1; ++row) {
        std::swap(m_previous, m_row);
        int level = 0;
        if (row < m_rows) {
            moveTo(row, m_row);
            level = breakLevel();
        }
        if (level < groups && footersMayHold(level))
            return true;
        if (row > last || row >= m_rows)
            break;
        if ((level < groups && headersMayHold(level)) || detailMayHold())
            return true;
    }
    if (last != first) {
        moveTo(last, m_row);
        if (textsMayHold(Band::Kind::PageFooter, -1, m_row) || textsMayHold(Band::Kind::Summary, -1, m_row))
            return true;
    }
    return walking && sumsMayHold(m_running);
}

bool PageCandidates::headersMayHold(int fromLevel)
{
    if (textsMayHold(Band::Kind::GroupHeader, fromLevel, m_row)
        || sumsInMayHold(Band::Kind::GroupHeader, fromLevel))
        return true;
    // A header prints the sums reset by its group and those reset by inner groups not yet.
    for (const Watched& watched : m_sums) {
        if (watched.resetLevel >= fromLevel)
            m_running[size_t(watched.slot)] = FixedDecimal();
    }
    return sumsInMayHold(Band::Kind::GroupHeader, fromLevel);
}

bool PageCandidates::detailMayHold()
{
    int column = -1;
    FixedDecimal amount;
    for (const Watched& watched : m_sums) {
        if (watched.column != column) {
            column = watched.column;
            amount = FixedDecimal::fromVariant(value(m_row, column));
        }
        m_running[size_t(watched.slot)] += amount;
    }
    return textsMayHold(Band::Kind::Detail, -1, m_row) || sumsInMayHold(Band::Kind::Detail, -1);
}

bool PageCandidates::footersMayHold(int fromLevel)
{
    return textsMayHold(Band::Kind::GroupFooter, fromLevel, m_previous)
           || sumsInMayHold(Band::Kind::GroupFooter, fromLevel);
}

// The texts in bands of that kind at fromLevel and below (groups' bands; -1 for the others).
bool PageCandidates::textsMayHold(Band::Kind band, int fromLevel, Row& row)
{
    for (Watched& watched : m_texts) {
        if (watched.band == band && watched.level >= fromLevel
            && valueMayHold(watched, value(row, watched.column)))
            return true;
    }
    return false;
}

bool PageCandidates::sumsInMayHold(Band::Kind band, int fromLevel)
{
    for (Watched& watched : m_sums) {
        if (watched.band == band && watched.level >= fromLevel
            && sumMayHold(watched, m_running[size_t(watched.slot)]))
            return true;
    }
    return false;
}

bool PageCandidates::sumsMayHold(const std::vector<FixedDecimal>& sums)
{
    for (Watched& watched : m_sums) {
        if (sumMayHold(watched, sums[size_t(watched.slot)]))
            return true;
    }
    return false;
}

bool PageCandidates::valueMayHold(Watched& watched, const QVariant& value)
{
    // Cheaper than the last value's comparison: a kind of value the format never prints it from.
    if ((watched.datesNever && DisplayFormat::printsAsDate(value))
        || (watched.numbersNever && DisplayFormat::printsAsNumber(value)))
        return false;
    if (watched.hasLast && sameValue(value, watched.lastValue))
        return watched.lastHeld;
    const int type = value.typeId();
    bool held = false;
    if (value.isNull())
        held = false;
    else if ((type == QMetaType::Int || type == QMetaType::LongLong) && watched.format->pattern().isEmpty()
             && !m_asciiNeedle.empty())
        held = plainIntegerHolds(value.toLongLong(), m_asciiNeedle);
    else if (type == QMetaType::QString)
        held = holds(watched.wrap, value.toString()); // a format prints a text as it is
    else if (!DisplayFormat::printsAsNumber(value) || numberMayHold(watched, value))
        held = holds(watched.wrap, watched.format->format(value, m_generator.formatSettings()));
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
        held = holds(watched.wrap, watched.format->format(value, m_generator.formatSettings()));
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

bool PageCandidates::holds(bool wrap, const QString& text) const
{
    return m_matcher.contains(wrap ? asWrapped(text) : text);
}

bool PageCandidates::systemTextsMayHold(int page)
{
    return std::any_of(m_pageTexts.begin(), m_pageTexts.end(),
                       [&](const SystemText* text) { return systemTextHolds(text, page); });
}

bool PageCandidates::systemTextHolds(const SystemText* text, int page) const
{
    RenderContext context;
    context.settings = m_generator.formatSettings();
    context.pageNumber = page + 1;
    context.pageCount = m_generator.pageCount();
    context.printTime = m_generator.printTime();
    return holds(text->wordWrap(), text->text(context));
}

void PageCandidates::moveTo(int row, Row& values)
{
    values.row = row;
    values.values.resize(m_fields.size());
    values.read.assign(m_fields.size(), 0);
}

const QVariant& PageCandidates::value(Row& row, int column)
{
    QVariant& value = row.values[size_t(column)];
    if (!row.read[size_t(column)]) {
        if (m_at != row.row) {
            m_data->seek(row.row);
            m_at = row.row;
        }
        value = m_data->value(m_fields[size_t(column)]);
        row.read[size_t(column)] = 1;
    }
    return value;
}

int PageCandidates::breakLevel()
{
    for (size_t level = 0; level < m_groupColumns.size(); ++level) {
        if (value(m_previous, m_groupColumns[level]) != value(m_row, m_groupColumns[level]))
            return int(level);
    }
    return int(m_groupColumns.size());
}

} // namespace report
