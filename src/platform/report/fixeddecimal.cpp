/*
 * Stores a decimal as a 64-bit count of millionths, so adding and comparing are plain integer
 * work. Whole-number variants are scaled straight to units, while floating-point values and texts
 * pass through fromDouble, which rounds to the nearest millionth and checks the range.
 * absoluteDigits turns the units back into text and leaves the sign to its caller.
 */
#include "fixeddecimal.h"

#include <cmath>
#include <stdexcept>

namespace report {

namespace {

// Qt's type registry outlives a library the host unloads and loads again, and would then keep
// pointing at this type's unloaded code: the registration goes when the library does.
struct Registration
{
    ~Registration() { QMetaType::unregisterMetaType(QMetaType::fromType<FixedDecimal>()); }
};
const Registration registration;

} // namespace

FixedDecimal FixedDecimal::fromUnits(std::int64_t units)
{
    FixedDecimal d;
    d.m_units = units;
    return d;
}

FixedDecimal FixedDecimal::fromVariant(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Bool:
        return fromUnits(value.toLongLong() * kUnit);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    // The id of a declared metatype is given at run time, so it cannot be a case label above.
    if (value.userType() == qMetaTypeId<FixedDecimal>())
        return value.value<FixedDecimal>();
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("Valor não numérico em uma soma: " + value.toString().toStdString());
    return fromDouble(d);
}

FixedDecimal FixedDecimal::fromDouble(double value)
{
    const double units = std::round(value * double(kUnit));
    // Written as a negated "less than" so that NaN, which fails every comparison, throws too. The
    // limit lies just under 2^63, which keeps the cast below defined.
    if (!(std::fabs(units) < 9.2e18))
        throw std::overflow_error("Valor fora do limite de valores do relatório");
    return fromUnits(std::int64_t(units));
}

QString FixedDecimal::absoluteDigits(int decimals) const
{
    decimals = qBound(0, decimals, kScale);
    // Negated as unsigned, because the lowest int64 has no positive counterpart.
    std::uint64_t magnitude = m_units < 0 ? std::uint64_t(0) - std::uint64_t(m_units)
                                          : std::uint64_t(m_units);
    std::uint64_t step = 1;
    for (int i = decimals; i < kScale; ++i)
        step *= 10;
    // Adding half a step before dividing rounds halves up: 1234.5675 to 3 places is (1234567500 +
    // 500) / 1000 = 1234568, printed "1234.568".
    magnitude = (magnitude + step / 2) / step;
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    QString text = QString::number(magnitude / scale);
    // The padding keeps leading zeros of the fraction: 1.05 to 2 places leaves 105 % 100 = 5,
    // printed "05".
    if (decimals > 0)
        text += QLatin1Char('.')
                + QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

FixedDecimal& FixedDecimal::operator+=(FixedDecimal other)
{
    if (__builtin_add_overflow(m_units, other.m_units, &m_units))
        throw std::overflow_error("Soma fora do limite de valores do relatório");
    return *this;
}

} // namespace report
