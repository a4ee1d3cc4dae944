#include "framework/previewpagenumber.h"

#include <QString>

#include <stdexcept>

namespace framework {

int PreviewPageNumber::fromValue(long double value)
{
    // Fifteen significant digits, as the general number format writes a floating value.
    const QString text = QString::number(double(value), 'g', 15);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um número inteiro válido").arg(text).toStdString());
    return page;
}

} // namespace framework
