#pragma once

#include <QChar>
#include <QString>

namespace report {

// Separators and date patterns used when a value prints without a pattern of its own.
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar groupSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    // The settings of this process: separators from the default QLocale until replaced.
    static FormatSettings process();
    static void setProcess(const FormatSettings& settings);
};

} // namespace report
