/*
 * Keeps the values of one column in one of three layouts, picked from its type or, when that is
 * open, from its first value that is not null. Values that miss the inline paths in the header
 * arrive at the appendOdd methods, which let decide() settle an open type and then convert the
 * value, widen the column or hand the value to appendOdd(). Before fix() such a misfit rebuilds
 * the column as variants; after it the misfit sits beside the words, so reads ask for an odd value
 * before they trust a word. m_size has to grow with the store in use, because the rebuild loops
 * run over it.
 */
#include "platform/db/detail/column.h"

#include "platform/db/detail/isodate.h"
#include "platform/db/detail/metatypes.h"

#include <QDateTime>

#include <cmath>

namespace db::detail {

namespace {

// Date-times go with the numbers because they are held as counts. Blob and Other have neither a
// word nor a text form and end up as variants.
Column::Storage storageFor(DataType type)
{
    switch (type) {
    case DataType::Integer:
    case DataType::SmallInt:
    case DataType::Float:
    case DataType::Decimal:
    case DataType::DateTime:
        return Column::Storage::Words;
    case DataType::Text:
        return Column::Storage::Texts;
    case DataType::Blob:
    case DataType::Other:
        break;
    }
    return Column::Storage::Variants;
}

DataType heldAs(DataType type)
{
    switch (type) {
    case DataType::SmallInt:
        return DataType::Integer;
    case DataType::Decimal:
        return DataType::Float;
    default:
        return type;
    }
}

// Never answers SmallInt or Decimal, so the result can go to decide() unchanged. A plain QDate
// counts as a date-time.
DataType typeOf(const QVariant& value)
{
    const int id = value.metaType().id();
    if (isIntegerMetaType(id))
        return DataType::Integer;
    if (isFloatMetaType(id))
        return DataType::Float;
    if (id == QMetaType::QDateTime || id == QMetaType::QDate)
        return DataType::DateTime;
    if (id == QMetaType::QString)
        return DataType::Text;
    if (id == QMetaType::QByteArray)
        return DataType::Blob;
    return DataType::Other;
}

} // namespace

Column::Column(const QString& name, DataType type, bool decided)
    : m_name(name)
    , m_displayName(name)
    , m_type(heldAs(type))
    , m_declared(type)
    , m_storage(decided ? storageFor(type) : Storage::Undecided)
{}

DataType Column::declaredType() const
{
    // A SmallInt column that took 2.5 was widened, so m_type is Float, the pair no longer matches
    // and Float is reported. Once the values are variants the declared type is not reported
    // either.
    if (m_storage == Storage::Words
        && ((m_declared == DataType::SmallInt && m_type == DataType::Integer)
            || (m_declared == DataType::Decimal && m_type == DataType::Float)))
        return m_declared;
    return m_type;
}

QDateTime Column::dateTime(int row) const
{
    // Building a local QDateTime costs microseconds and a report reads the same few dates over
    // and over; the cache is the reading thread's, so reports can read one result from
    // several threads.
    struct CachedDate
    {
        std::int64_t count = 0;
        QDateTime value;
    };
    constexpr std::size_t cacheBits = 10;
    // One cache serves every column the thread reads, which works because an entry depends on the
    // count alone. Two counts that share a slot simply replace each other.
    thread_local std::vector<CachedDate> cache(std::size_t(1) << cacheBits);
    if (const QVariant* odd = m_words.odd(row))
        return odd->toDateTime();
    const std::int64_t count = m_words[row];
    // The shift keeps the top 10 bits of the product, so the slot is between 0 and 1023 and stays
    // inside the cache.
    const std::size_t slot = (static_cast<std::uint64_t>(count) * 0x9E3779B97F4A7C15ull) >> (64 - cacheBits);
    CachedDate& entry = cache[slot];
    // A fresh entry has count 0 with an invalid value; without the validity test a real count of 0
    // would match it.
    if (entry.count != count || !entry.value.isValid()) {
        entry.count = count;
        entry.value = fromLocalCount(count);
    }
    return entry.value;
}

QVariant Column::value(int row) const
{
    std::int64_t word = 0;
    switch (m_storage) {
    case Storage::Undecided:
        return QVariant();
    case Storage::Words:
        if (const QVariant* odd = m_words.odd(row))
            return *odd;
        // A false from read() means the row is null.
        if (!m_words.read(row, &word))
            return QVariant();
        if (m_type == DataType::Integer)
            return QVariant(static_cast<qint64>(word));
        if (m_type == DataType::Float) {
            double real;
            std::memcpy(&real, &word, sizeof real);
            return QVariant(real);
        }
        return QVariant(dateTime(row));
    case Storage::Texts:
        if (const QVariant* odd = m_words.odd(row))
            return *odd;
        if (!m_words.read(row, &word))
            return QVariant();
        return QVariant(m_pool.text(static_cast<std::uint32_t>(word)));
    case Storage::Variants:
        return m_variants[static_cast<std::size_t>(row)];
    }
    return QVariant();
}

bool Column::sameValue(int row, int otherRow) const
{
    // Odd values have no word to compare, so a row with one goes to the full comparison below.
    if ((m_storage == Storage::Words || m_storage == Storage::Texts) && !m_words.odd(row)
        && !m_words.odd(otherRow)) {
        std::int64_t word = 0;
        std::int64_t otherWord = 0;
        const bool held = m_words.read(row, &word);
        const bool otherHeld = m_words.read(otherRow, &otherWord);
        if (!held || !otherHeld)
            return held == otherHeld;
        // The same bits are the same value, but for a NaN, which equals nothing.
        if (word == otherWord && !(m_type == DataType::Float && std::isnan(real(row))))
            return true;
    }
    // Different bits can still be equal values: 0.0 and -0.0 differ as words but compare equal
    // here.
    return value(row) == value(otherRow);
}

// Settles the type once; later calls change nothing, so the append methods call it freely. The
// type is stored without heldAs(), so callers must not pass SmallInt or Decimal.
bool Column::decide(DataType type)
{
    if (m_storage != Storage::Undecided)
        return false;
    m_type = type;
    m_storage = storageFor(type);
    // Until now only nulls were counted, with no store behind them. After three nulls, m_size goes
    // from 3 to 0 and three appendNull() calls bring it back to 3 with real entries, so the next
    // value lands in row 3. Without the reset the count would double.
    const int nulls = m_size;
    m_size = 0;
    for (int i = 0; i < nulls; ++i)
        appendNull();
    return true;
}

std::size_t Column::bytes() const
{
    std::size_t total = m_words.bytes();
    // Pool ids start at 1, so the loop includes count() itself.
    for (std::uint32_t id = 1; id <= m_pool.count(); ++id)
        total += m_pool.view(id).size() + sizeof(std::uint64_t);
    return total + m_variants.size() * sizeof(QVariant);
}

void Column::fix()
{
    if (m_fixed)
        return;
    // A column still undecided holds only nulls; as variants it can take whatever comes later
    // without another change of layout.
    decide(DataType::Other);
    m_fixed = true;
}

void Column::appendOdd(const QVariant& value)
{
    if (m_storage == Storage::Variants)
        return appendVariant(value);
    // Readers may already be using the words, so the layout stays and the value is set apart at
    // its own row.
    if (m_fixed) {
        m_words.pushOdd(value);
        ++m_size;
        return;
    }
    toVariants();
    appendVariant(value);
}

void Column::toVariants()
{
    if (m_storage == Storage::Variants)
        return;
    // The copy is made first and m_storage changes last, because value() reads the words and the
    // pool and picks its branch by m_storage.
    Chunks<QVariant> values;
    for (int row = 0; row < m_size; ++row)
        values.push_back(value(row));
    m_words = Words();
    m_pool = TextPool();
    m_variants = std::move(values);
    m_storage = Storage::Variants;
}

// Expects a column of integer words, since each word is converted as a number: 3 becomes the bits
// of 3.0. Nulls and odd values are carried over in turn, so rows keep their places.
void Column::toFloats()
{
    Words floats;
    for (int row = 0; row < m_size; ++row) {
        if (const QVariant* odd = m_words.odd(row))
            floats.pushOdd(*odd);
        else if (m_words.isNull(row))
            floats.pushNull();
        else
            floats.push_back(wordOf(static_cast<double>(m_words[row])));
    }
    m_words = std::move(floats);
    m_type = DataType::Float;
}

void Column::appendVariant(const QVariant& value)
{
    m_variants.push_back(value);
    ++m_size;
}

void Column::appendNull()
{
    switch (m_storage) {
    case Storage::Undecided:
        // There is no store yet; decide() later replays this count as nulls.
        ++m_size;
        return;
    case Storage::Words:
    case Storage::Texts:
        m_words.pushNull();
        ++m_size;
        return;
    case Storage::Variants:
        appendVariant(QVariant());
        return;
    }
}

void Column::appendOddInteger(std::int64_t value)
{
    decide(DataType::Integer);
    if (m_storage == Storage::Words && m_type == DataType::Integer)
        return appendWord(value);
    if (m_storage == Storage::Words && m_type == DataType::Float)
        return appendWord(wordOf(static_cast<double>(value)));
    appendOdd(QVariant(static_cast<qint64>(value)));
}

void Column::appendOddFloat(double value)
{
    decide(DataType::Float);
    // Integers 1 and 2 followed by 2.5 become 1.0, 2.0 and 2.5. Once fixed, the column stays
    // Integer and 2.5 goes to appendOdd().
    if (m_storage == Storage::Words && m_type == DataType::Integer && !m_fixed)
        toFloats();
    if (m_storage == Storage::Words && m_type == DataType::Float)
        return appendWord(wordOf(value));
    appendOdd(QVariant(value));
}

void Column::appendOddText(std::string_view utf8)
{
    decide(DataType::Text);
    if (m_storage == Storage::Texts) {
        m_words.push_back(m_pool.intern(utf8));
        ++m_size;
        return;
    }
    std::int64_t count = m_lastDateCount;
    // A text equal to the last date skips the parse and reuses its count. The test for an empty
    // m_lastDateText keeps an empty text from matching before a date was read.
    bool isDate = m_type == DataType::DateTime && !m_lastDateText.empty() && utf8 == m_lastDateText;
    if (!isDate && m_type == DataType::DateTime && parseIsoDateTime(utf8, &count)) {
        isDate = true;
        m_lastDateText.assign(utf8.data(), utf8.size());
        m_lastDateCount = count;
    }
    if (isDate && m_storage == Storage::Words)
        return appendWord(count);
    // The type is still DateTime but the values have become variants, so the date is added as a
    // QDateTime like those before it.
    if (isDate)
        appendOdd(QVariant(fromLocalCount(count)));
    else
        appendOdd(QVariant(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
}

void Column::appendBlob(const QByteArray& value)
{
    decide(DataType::Blob);
    appendOdd(QVariant(value));
}

void Column::appendValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return appendNull();
    switch (typeOf(value)) {
    case DataType::Integer:
    case DataType::SmallInt:
        return appendInteger(value.toLongLong());
    case DataType::Float:
    case DataType::Decimal:
        return appendFloat(value.toDouble());
    case DataType::Text: {
        const QByteArray utf8 = value.toString().toUtf8();
        return appendText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    case DataType::Blob:
        return appendBlob(value.toByteArray());
    case DataType::DateTime:
        decide(DataType::DateTime);
        // Only a column of date-time words can take the count; in an integer column the same word
        // would read as a plain number.
        if (m_storage == Storage::Words && m_type == DataType::DateTime)
            return appendWord(toLocalCount(value.toDateTime()));
        break;
    case DataType::Other:
        decide(DataType::Other);
        break;
    }
    appendOdd(value);
}

void Column::setValue(int row, const QVariant& value)
{
    const bool null = value.isNull() || !value.isValid();
    if (!null)
        decide(typeOf(value));
    // Still undecided means the new value is null, and so is each row already.
    if (m_storage == Storage::Undecided)
        return;
    if (m_storage == Storage::Texts) {
        if (null)
            return m_words.set(row, 0, true);
        // A number set in a text column becomes its text, 5 giving "5". A blob is kept out,
        // although it converts to a string, and turns the column into variants.
        if (value.canConvert<QString>() && typeOf(value) != DataType::Blob) {
            const QByteArray utf8 = value.toString().toUtf8();
            return m_words.set(
                row, m_pool.intern(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))),
                false);
        }
    }
    if (m_storage == Storage::Words) {
        if (null)
            return m_words.set(row, m_words[row], true);
        bool ok = false;
        std::int64_t word = 0;
        // Text that reads as a whole number, such as "12", is stored as 12; "abc" leaves ok false
        // and falls through to variants.
        if (m_type == DataType::Integer && typeOf(value) != DataType::Float) {
            word = value.toLongLong(&ok);
        } else if (m_type == DataType::Integer && typeOf(value) == DataType::Float) {
            // Widens even a fixed column, which relies on the rule that no other thread reads
            // during setValue().
            toFloats();
            word = wordOf(value.toDouble(&ok));
        } else if (m_type == DataType::Float) {
            word = wordOf(value.toDouble(&ok));
        } else if (typeOf(value) == DataType::DateTime) {
            word = toLocalCount(value.toDateTime());
            ok = true;
        } else {
            const QByteArray utf8 = value.toString().toUtf8();
            ok = parseIsoDateTime(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                  &word);
        }
        if (ok)
            return m_words.set(row, word, false);
    }
    // Reached when the value fits no word or text; does nothing if the column already holds
    // variants.
    toVariants();
    m_variants[static_cast<std::size_t>(row)] = null ? QVariant() : value;
}

} // namespace db::detail
