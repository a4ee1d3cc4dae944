#pragma once

#include "hostoptions.h"

#include "platform/db/connection.h"

#include <cstdint>

// The ERP's side of a plug-in's run: its connection "ERP" open, logged on as the user in the
// user's company, with the session rows the plug-in reads. Closed when it ends.
class ErpSession
{
public:
    // Throws std::runtime_error for a database file that is not there, db::Error for a
    // failed log-on.
    explicit ErpSession(const HostOptions& options);
    ~ErpSession();
    ErpSession(const ErpSession&) = delete;
    ErpSession& operator=(const ErpSession&) = delete;

    // What the ERP hands the plug-in's DBSync.
    std::uintptr_t handle() const { return m_connection.handle(); }

private:
    db::Connection m_connection;
};
