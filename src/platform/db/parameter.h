#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// Type of a statement parameter, fixed by the last value set.
enum class ParamType { Unknown, Float, Integer, Date, DateTime, Text };

// One named statement parameter; its value stands at every occurrence of the name.
class Parameter
{
public:
    explicit Parameter(const QString& name = QString());

    QString name() const { return m_name; }
    ParamType type() const { return m_type; }
    // True once a value or null has been set.
    bool isBound() const { return m_bound; }
    bool isNull() const;
    QVariant value() const { return m_value; }

    void setFloat(double value);
    void setInteger(qint64 value);
    // A date without time of day.
    void setDate(const QDate& value);
    void setDateTime(const QDateTime& value);
    // An empty text is bound as NULL.
    void setText(const QString& value);
    // NULL of the current type.
    void setNull();
    // Sets by the variant's type: double, integers, QDate, QDateTime, text; a null or
    // invalid variant gives NULL.
    void setValue(const QVariant& value);
    // Forgets the value: the parameter is unbound again.
    void clear();

private:
    QString m_name;
    ParamType m_type = ParamType::Unknown;
    QVariant m_value;
    bool m_bound = false;
};

} // namespace db
