#pragma once

#include "platform/db/faultinjector.h"

#include <QStringList>

namespace db {

// Makes the statements a test names fail, and records every statement it is asked about.
// Installed for its lifetime; the previous injector comes back when it ends.
class ScriptedFaults final : public FaultInjector
{
public:
    ScriptedFaults()
        : m_previous(replace(this))
    {}
    ~ScriptedFaults() override { replace(m_previous); }
    ScriptedFaults(const ScriptedFaults&) = delete;
    ScriptedFaults& operator=(const ScriptedFaults&) = delete;

    // The occurrence-th statement from now (counting from 1) whose text holds fragment fails;
    // with dropsConnection its connection is lost too. One fault is armed at a time.
    void failAt(const QString& fragment, int occurrence = 1, bool dropsConnection = false)
    {
        m_fragment = fragment;
        m_remaining = occurrence;
        m_drops = dropsConnection;
    }

    // Arms the fault at recorded[index], from the statements an earlier run of the same step
    // recorded: the fragment is its whole text, counted among the statements that hold it.
    void failAtRecorded(const QStringList& recorded, int index, bool dropsConnection = false)
    {
        int occurrence = 0;
        for (int k = 0; k <= index; ++k)
            occurrence += recorded[k].contains(recorded[index]) ? 1 : 0;
        failAt(recorded[index], occurrence, dropsConnection);
    }

    std::optional<Fault> before(const QString&, const QString& sql) override
    {
        m_statements << sql;
        if (m_remaining <= 0 || !sql.contains(m_fragment, Qt::CaseInsensitive) || --m_remaining > 0)
            return std::nullopt;
        ++m_injected;
        return Fault{m_drops ? QStringLiteral("the connection to the database was lost (injected)")
                             : QStringLiteral("the statement failed (injected)"),
                     m_drops};
    }

    // The text of every statement asked about, in order.
    const QStringList& statements() const { return m_statements; }
    // How many faults have been injected so far.
    int injected() const { return m_injected; }

private:
    FaultInjector* m_previous;
    QString m_fragment;
    int m_remaining = 0;
    bool m_drops = false;
    int m_injected = 0;
    QStringList m_statements;
};

} // namespace db
