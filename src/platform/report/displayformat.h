#pragma once

#include "fixeddecimal.h"
#include "formatsettings.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// A value's printed text under a display format: numeric patterns such as "#,0.000;-#,0.000"
// (positive;negative;zero sections) and date patterns such as "dd/mm/yyyy hh:nn". With no
// pattern, numbers print plainly and dates in the short date format, with the time of day
// only when the value has one.
class DisplayFormat
{
public:
    DisplayFormat() = default;
    explicit DisplayFormat(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    QString format(const QVariant& value, const FormatSettings& settings = FormatSettings::process()) const;
    QString format(FixedDecimal value, const FormatSettings& settings = FormatSettings::process()) const;

    // Whether the value prints as a number (digits, separators, the pattern's literals).
    static bool printsAsNumber(const QVariant& value);
    // Whether the value prints as a date, a time or both.
    static bool printsAsDate(const QVariant& value);
    // The longest run of digits any number prints with under this pattern, whatever its size,
    // or -1 when it grows with the number (no pattern, no grouping, digits in the literals).
    int longestDigitRun(const FormatSettings& settings) const;

    // The longest run of digits a date-time prints with under a date pattern.
    static int longestDateDigitRun(const QString& pattern);

    // A date-time in a date pattern of this family ("dd/mm/yyyy hh:nn", 'm' after 'h' is minutes).
    static QString formatDateTime(const QDateTime& value, const QString& pattern);

private:
    struct Section
    {
        QString prefix;
        QString suffix;
        bool grouping = false;
        int minInteger = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
    };
    static Section parseSection(const QString& text);
    static QString applySection(const Section& section, std::string_view digits, bool minus,
                                const FormatSettings& settings);
    QString formatNumber(bool negative, bool zero, const std::function<void(int, std::string&)>& digits,
                         const FormatSettings& settings) const;
    static QString formatDefault(const QVariant& value, const FormatSettings& settings);

    QString m_pattern;
    std::vector<Section> m_sections;
};

} // namespace report
