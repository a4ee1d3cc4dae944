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
#include <vector>

namespace db::detail {

// Values of one result column, held by type: numbers and date-times as 64-bit words,
// texts as numbers into a pool of distinct texts, and only what fits neither (blobs,
// values of a type the column did not declare) as variants.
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

    bool isNull(int row) const
    {
        switch (m_storage) {
        case Storage::Words:
            return static_cast<std::size_t>(row) < m_nulls.size() && m_nulls[row];
        case Storage::Texts:
            return m_texts[row] == 0;
        case Storage::Variants:
            return m_variants[row].isNull();
        case Storage::Undecided:
            break;
        }
        return true;
    }
    QVariant value(int row) const;
    // Typed reads for the column's own storage; the caller checks storage() first.
    std::int64_t word(int row) const { return m_words[row]; }
    double real(int row) const
    {
        const std::int64_t word = m_words[row];
        double value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    QDateTime dateTime(int row) const;
    QString text(int row) const { return m_pool.text(m_texts[row]); }
    // Readies the column for reads from several threads at once, which stay safe until a
    // value is added or changed.
    void shareReads() { m_pool.convertAll(); }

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
            m_texts.push_back(m_pool.intern(utf8));
            ++m_size;
        } else {
            appendOddText(utf8);
        }
    }
    void appendBlob(const QByteArray& value);
    void appendValue(const QVariant& value);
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
        if (!m_nulls.empty())
            m_nulls.push_back(false);
        ++m_size;
    }
    void appendOddInteger(std::int64_t value);
    void appendOddFloat(double value);
    void appendOddText(std::string_view utf8);
    bool decide(DataType type);
    void toVariants();
    void appendVariant(const QVariant& value);
    void setNullBit(int row, bool null);

    QString m_name;
    QString m_displayName;
    DataType m_type;
    DataType m_declared;
    int m_scale = 0;
    Storage m_storage;
    int m_size = 0;
    Words m_words;
    std::vector<bool> m_nulls;
    Chunks<std::uint32_t> m_texts;
    TextPool m_pool;
    std::vector<QVariant> m_variants;
    // The last date text read and its count: dates repeat from row to row.
    std::string m_lastDateText;
    std::int64_t m_lastDateCount = 0;
};

} // namespace db::detail
