#pragma once

#include "platform/db/detail/textpool.h"
#include "platform/db/field.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <string_view>
#include <vector>

namespace db::detail {

/// Values of one result column, held by type: numbers and date-times as 64-bit words,
/// texts as numbers into a pool of distinct texts, and only what fits neither (blobs,
/// values of a type the column did not declare) as variants.
class Column
{
public:
    enum class Storage { Undecided, Words, Texts, Variants };

    /// A column whose type is unknown (no declared type) takes the type of its first
    /// value that is not null.
    Column(const QString &name, DataType type, bool decided = true);

    QString name() const { return m_name; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &title) { m_displayName = title; }
    DataType type() const { return m_type; }
    Storage storage() const { return m_storage; }
    int size() const { return m_size; }

    bool isNull(int row) const;
    QVariant value(int row) const;
    /// Typed reads for the column's own storage; the caller checks storage() first.
    std::int64_t word(int row) const { return m_words[row]; }
    double real(int row) const;
    std::string_view utf8(int row) const { return m_pool.view(m_texts[row]); }
    QString text(int row) const { return m_pool.text(m_texts[row]); }

    void appendNull();
    void appendInteger(std::int64_t value);
    void appendFloat(double value);
    /// In a date-time column an ISO text becomes a date-time.
    void appendText(std::string_view utf8);
    void appendBlob(const QByteArray &value);
    void appendValue(const QVariant &value);
    void setValue(int row, const QVariant &value);

private:
    bool decide(DataType type);
    void toVariants();
    void appendWord(std::int64_t word);
    void appendVariant(const QVariant &value);
    void setNullBit(int row, bool null);

    QString m_name;
    QString m_displayName;
    DataType m_type;
    Storage m_storage;
    int m_size = 0;
    std::vector<std::int64_t> m_words;
    std::vector<bool> m_nulls;
    std::vector<std::uint32_t> m_texts;
    TextPool m_pool;
    std::vector<QVariant> m_variants;
};

} // namespace db::detail
