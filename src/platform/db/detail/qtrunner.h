#pragma once

#include "platform/db/detail/runner.h"

namespace db::detail {

// Runs statements through the Qt driver of a named Qt connection: Oracle's path, and that of
// SQLite and PostgreSQL when a connection asks for Qt's driver.
class QtRunner : public Runner
{
public:
    explicit QtRunner(const QString& qtConnection)
        : m_qtConnection(qtConnection)
    {}

    Outcome run(const QString& text, const std::vector<Parameter>& params, bool keepRows,
                bool decimals) override;
    bool isAlive() const override;

private:
    Outcome runOne(const QString& statement, const std::vector<Parameter>& params, bool keepRows,
                   bool decimals);

    QString m_qtConnection;
};

} // namespace db::detail
