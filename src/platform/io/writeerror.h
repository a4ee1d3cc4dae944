#pragma once

#include <QString>

#include <stdexcept>

namespace io {

// A file that could not be written; the text names the file and the system's reason, in
// English, as the command-line programs speak. Windows that speak Portuguese show
// inPortuguese().
class WriteError : public std::runtime_error
{
public:
    enum class Fault { System, NotARegularFile };

    WriteError(const QString& path, const QString& reason, Fault fault = Fault::System)
        : std::runtime_error(QStringLiteral("cannot write the file %1: %2").arg(path, reason).toStdString())
        , m_path(path)
        , m_reason(reason)
        , m_fault(fault)
    {}

    const QString& path() const { return m_path; }
    // The reason alone ("No space left on device"), for callers that word their own message.
    const QString& reason() const { return m_reason; }
    Fault fault() const { return m_fault; }
    // The message in Portuguese; the system's reasons stay as the system words them.
    QString inPortuguese() const
    {
        const QString reason = m_fault == Fault::NotARegularFile
                                   ? QStringLiteral("não é um arquivo comum, e não será substituído")
                                   : m_reason;
        return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_path, reason);
    }

private:
    QString m_path;
    QString m_reason;
    Fault m_fault;
};

} // namespace io
