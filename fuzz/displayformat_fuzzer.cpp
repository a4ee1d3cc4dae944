// Display formats from any pattern on numbers, decimals, dates and texts: no failure, and a
// pattern is read the same way every time.
#include "platform/report/displayformat.h"

#include <QDateTime>

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    double number;
    std::memcpy(&number, data, sizeof number);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data) + 8, qsizetype(size - 8));
    report::FormatSettings settings;
    const report::DisplayFormat format(pattern);
    const QString once = format.format(QVariant(number), settings);
    if (once != report::DisplayFormat(pattern).format(QVariant(number), settings))
        std::abort();
    format.format(QVariant(qlonglong(number < 9e18 && number > -9e18 ? qlonglong(number) : 0)), settings);
    format.format(QVariant(pattern), settings);
    const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(data[0] | data[1] << 8 | data[2] << 16) * 97,
                                                         Qt::UTC);
    format.format(QVariant(when), settings);
    report::DisplayFormat::formatDateTime(when, pattern);
    return 0;
}
