#pragma once

#include <QByteArray>

namespace io {

// The temporaries of files being written, known to a signal handler: a program that installs
// it leaves none behind when it is ended by SIGTERM, SIGINT or SIGHUP. A library loaded into
// someone else's process never installs it; registering costs a few atomic stores.
class Temporaries
{
public:
    // Replaces the three signals' handlers: each removes the registered temporaries, then
    // ends the process as the signal would have.
    static void removeOnTermination();
    // Registers a temporary's path; returns its slot, or -1 when all are taken (the file is
    // then only left behind, as before).
    static int add(const QByteArray& path);
    static void remove(int slot);
};

} // namespace io
