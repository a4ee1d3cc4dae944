#pragma once

#include <QByteArray>
#include <QFile>

#include <ctime>

// What the benchmarks print of their own process.
namespace benchfigures {

// CPU time of every thread of the process so far.
inline double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The process's peak resident memory; -1 where /proc does not say.
inline long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace benchfigures
