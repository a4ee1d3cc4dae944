#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A database failure; carries the database's own message text unchanged.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message);

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
