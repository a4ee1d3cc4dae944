/*
 * Holds one statement parameter as a type, a value and a bound flag. The typed setters change all
 * three together; setValue() picks one of them by the variant's own type.
 */
#include "platform/db/parameter.h"

#include "platform/db/detail/metatypes.h"

namespace db {

Parameter::Parameter(const QString& name)
    : m_name(name)
{}

bool Parameter::isNull() const
{
    return m_value.isNull() || !m_value.isValid();
}

void Parameter::setFloat(double value)
{
    m_type = ParamType::Float;
    m_value = QVariant(value);
    m_bound = true;
}

void Parameter::setInteger(qint64 value)
{
    m_type = ParamType::Integer;
    m_value = QVariant(value);
    m_bound = true;
}

void Parameter::setDate(const QDate& value)
{
    m_type = ParamType::Date;
    // An invalid date is bound as null, but the parameter keeps the type Date.
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_bound = true;
}

void Parameter::setDateTime(const QDateTime& value)
{
    m_type = ParamType::DateTime;
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_bound = true;
}

void Parameter::setText(const QString& value)
{
    m_type = ParamType::Text;
    // Empty text is bound as null: after setText("") the type is Text and isNull() is true.
    m_value = value.isEmpty() ? QVariant() : QVariant(value);
    m_bound = true;
}

// Leaves m_type alone, so a parameter set by setFloat() and then nulled is still a Float.
void Parameter::setNull()
{
    m_value = QVariant();
    m_bound = true;
}

void Parameter::setValue(const QVariant& value)
{
    // Checked before the type, so a null variant, even a typed one, does not change m_type.
    if (value.isNull() || !value.isValid())
        return setNull();
    const int id = value.metaType().id();
    if (detail::isFloatMetaType(id))
        return setFloat(value.toDouble());
    if (detail::isIntegerMetaType(id))
        return setInteger(value.toLongLong());
    switch (id) {
    case QMetaType::QDate:
        return setDate(value.toDate());
    case QMetaType::QDateTime:
        return setDateTime(value.toDateTime());
    default:
        return setText(value.toString());
    }
}

// Unlike setNull(), this forgets the type and leaves the parameter unbound.
void Parameter::clear()
{
    m_type = ParamType::Unknown;
    m_value = QVariant();
    m_bound = false;
}

} // namespace db
