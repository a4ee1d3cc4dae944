#pragma once

#include <QString>

#include <stdexcept>

// Why ven118-pdf stops without a file: the message for standard error and the exit status
// a nightly job can test.
class BatchFailure : public std::runtime_error
{
public:
    enum Status { Failed = 1, Usage = 2, Unreachable = 3, Company = 4 };

    BatchFailure(Status status, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_status(status)
    {}

    Status status() const { return m_status; }

private:
    Status m_status;
};
