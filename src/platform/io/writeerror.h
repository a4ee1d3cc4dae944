#pragma once

#include <QString>

#include <stdexcept>

namespace io {

// A file that could not be written; the text names the file and the system's reason.
class WriteError : public std::runtime_error
{
public:
    WriteError(const QString& path, const QString& reason)
        : std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason).toStdString())
        , m_reason(reason)
    {}

    // The reason alone ("No space left on device"), for callers that word their own message.
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

} // namespace io
