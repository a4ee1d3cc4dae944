#pragma once

#include "platform/db/detail/chunks.h"
#include "platform/db/detail/textpool.h"
#include "platform/db/detail/words.h"
#include "platform/db/field.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace db::detail {

// Values of one result column, held by type: numbers and date-times as 64-bit words,
// texts as numbers into a pool of distinct texts, each encoded compactly per chunk of rows,
// and only what fits neither (blobs, values of a type the column did not declare) as
// variants. One thread appends while others read the rows published to them.
class Column
{
public:
    enum class Storage { Undecided, Words, Texts, Variants };

    // A column whose type is unknown (no declared type) takes the type of its first
    // value that is not null. A SmallInt column holds its values as Integer, a Decimal one
    // as Float.
    Column(const QString& name, DataType type, bool decided = true);

    QString name() const { return m_name; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& title) { m_displayName = title; }
    // The type the values are held as: never SmallInt or Decimal.
    DataType type() const { return m_type; }
    // The type reported to readers: the declared SmallInt or Decimal while the values still
    // fit it (integers, floating numbers), else type().
    DataType declaredType() const;
    // Decimals of a Decimal column.
    int scale() const { return m_scale; }
    void setScale(int scale) { m_scale = scale; }
    Storage storage() const { return m_storage; }
    int size() const { return m_size; }

    // Whether every value is of type() (or null): not once a value of another type came.
    bool holdsOnlyItsType() const
    {
        return (m_storage == Storage::Words || m_storage == Storage::Texts) && !m_words.hasOdd();
    }

    // Reads from any thread of rows handed to it (see RowStore::publish).
    bool isNull(int row) const
    {
        switch (m_storage) {
        case Storage::Words:
        case Storage::Texts:
            return m_words.isNull(row);
        case Storage::Variants:
            return m_variants[static_cast<std::size_t>(row)].isNull();
        case Storage::Undecided:
            break;
        }
        return true;
    }
    QVariant value(int row) const;
    // Whether two rows hold the same value, as their values compare, mostly without reading
    // them: reports compare each row's group fields with the next row's.
    bool sameValue(int row, int otherRow) const;
    // Typed reads for the column's own storage; the caller checks storage() first. A value
    // of another type is read converted.
    std::int64_t word(int row) const
    {
        if (const QVariant* odd = m_words.odd(row))
            return odd->toLongLong();
        return m_words[row];
    }
    double real(int row) const
    {
        if (const QVariant* odd = m_words.odd(row))
            return odd->toDouble();
        const std::int64_t word = m_words[row];
        double value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    QDateTime dateTime(int row) const;
    QString text(int row) const
    {
        if (const QVariant* odd = m_words.odd(row))
            return odd->toString();
        return m_pool.text(static_cast<std::uint32_t>(m_words[row]));
    }
    // Memory held by the values, in bytes.
    std::size_t bytes() const;

    // The appending thread's. Once fixed (by the first RowStore::publish), the storage and
    // type no longer change: an undecided column holds variants, and a value that does not
    // fit is kept apart in its chunk and read converted.
    void fix();
    void appendNull();
    void appendInteger(std::int64_t value)
    {
        if (m_storage == Storage::Words && m_type == DataType::Integer)
            appendWord(value);
        else if (m_storage == Storage::Words && m_type == DataType::Float)
            appendWord(wordOf(static_cast<double>(value)));
        else
            appendOddInteger(value);
    }
    void appendFloat(double value)
    {
        if (m_storage == Storage::Words && m_type == DataType::Float)
            appendWord(wordOf(value));
        else
            appendOddFloat(value);
    }
    // In a date-time column an ISO text becomes a date-time.
    void appendText(std::string_view utf8)
    {
        if (m_storage == Storage::Texts) {
            m_words.push_back(m_pool.intern(utf8));
            ++m_size;
        } else {
            appendOddText(utf8);
        }
    }
    void appendBlob(const QByteArray& value);
    void appendValue(const QVariant& value);
    // Only while no other thread reads.
    void setValue(int row, const QVariant& value);

private:
    static std::int64_t wordOf(double value)
    {
        std::int64_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }
    void appendWord(std::int64_t word)
    {
        m_words.push_back(word);
        ++m_size;
    }
    void appendOddInteger(std::int64_t value);
    void appendOddFloat(double value);
    void appendOddText(std::string_view utf8);
    bool decide(DataType type);
    // Holds the values as variants, or, once fixed, keeps this one apart.
    void appendOdd(const QVariant& value);
    void toVariants();
    void toFloats();
    void appendVariant(const QVariant& value);

    QString m_name;
    QString m_displayName;
    DataType m_type;
    DataType m_declared;
    int m_scale = 0;
    Storage m_storage;
    bool m_fixed = false;
    int m_size = 0;
    // Numbers, date-times, or the numbers of texts in the pool.
    Words m_words;
    TextPool m_pool;
    Chunks<QVariant> m_variants;
    // The last date text read and its count: dates repeat from row to row.
    std::string m_lastDateText;
    std::int64_t m_lastDateCount = 0;
};

} // namespace db::detail
