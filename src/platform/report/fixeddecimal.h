#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

namespace report {

// An exact decimal with six fractional digits, so sums over millions of rows never drift.
class FixedDecimal
{
public:
    static constexpr int kScale = 6;
    static constexpr std::int64_t kUnit = 1000000;

    FixedDecimal() = default;
    static FixedDecimal fromUnits(std::int64_t units);
    // Numbers, numeric texts and nulls (zero); throws std::invalid_argument for anything else
    // and std::overflow_error beyond about ±9.2 million million.
    static FixedDecimal fromVariant(const QVariant& value);
    static FixedDecimal fromDouble(double value);

    std::int64_t units() const { return m_units; }

    // Digits rounded half away from zero to `decimals` places, without sign: "1234.500".
    QString absoluteDigits(int decimals) const;
    bool isNegative() const { return m_units < 0; }

    // Throws std::overflow_error instead of wrapping around.
    FixedDecimal& operator+=(FixedDecimal other);
    bool operator==(FixedDecimal other) const { return m_units == other.m_units; }
    bool operator!=(FixedDecimal other) const { return m_units != other.m_units; }

private:
    std::int64_t m_units = 0;
};

} // namespace report

Q_DECLARE_METATYPE(report::FixedDecimal)
