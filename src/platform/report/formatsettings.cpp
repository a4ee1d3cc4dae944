/*
 * Keeps one process-wide set of separators and date patterns, filled from the default QLocale on
 * the first read unless setProcess stored one before.
 */
#include "formatsettings.h"

#include <QLocale>

#include <optional>

namespace report {

namespace {

std::optional<FormatSettings>& processSettings()
{
    static std::optional<FormatSettings> settings;
    return settings;
}

} // namespace

FormatSettings FormatSettings::process()
{
    if (!processSettings()) {
        FormatSettings fromLocale;
        const QLocale locale;
        fromLocale.decimalSeparator = locale.decimalPoint().at(0);
        // Some locales have no group separator; a null QChar stands for that, since an empty
        // string has no character 0.
        fromLocale.groupSeparator = locale.groupSeparator().isEmpty() ? QChar()
                                                                      : locale.groupSeparator().at(0);
        processSettings() = fromLocale;
    }
    return *processSettings();
}

void FormatSettings::setProcess(const FormatSettings& settings)
{
    processSettings() = settings;
}

} // namespace report
