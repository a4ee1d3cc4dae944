#pragma once

#include <QString>

#include <optional>

namespace db {

// Makes a chosen statement fail, or the connection drop under it, where a test cannot
// make a real database misbehave on cue. Production installs none.
class FaultInjector
{
public:
    struct Fault
    {
        QString message;
        // The connection is lost as well: the next statement logs on anew.
        bool dropsConnection = false;
    };

    virtual ~FaultInjector() = default;
    // Asked before each statement runs on the named connection; a fault makes it fail
    // with db::Error carrying the fault's message.
    virtual std::optional<Fault> before(const QString& connectionName, const QString& sql) = 0;

    // Installs injector (nullptr: none) for every connection; returns the one replaced.
    static FaultInjector* replace(FaultInjector* injector);
    static FaultInjector* current();
};

} // namespace db
