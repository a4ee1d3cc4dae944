#pragma once

#include "platform/exec/canceltoken.h"

#include <atomic>
#include <thread>

// Turns SIGINT and SIGTERM into a cancel of the run. Both signals are blocked in every
// thread and taken by a thread of its own with sigwait(), so no work runs in a signal
// handler. Make it before any other thread starts: threads inherit the blocked signals.
class SignalStop
{
public:
    SignalStop();
    // Stops the watching thread; a signal arriving later stays pending until the process ends.
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

    // Cancelled when one of the signals arrives.
    const exec::CancelToken& token() const { return m_token; }
    // The signal that arrived; 0 while none has.
    int signal() const { return m_signal.load(); }

private:
    void watch();

    exec::CancelToken m_token;
    std::atomic<int> m_signal{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
