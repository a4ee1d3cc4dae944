/*
 * Blocks the stop signals, then has one thread wait for them, record which came and cancel the
 * token.
 */
#include "signalstop.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <system_error>

namespace {

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

SignalStop::SignalStop()
{
    const sigset_t set = stopSignals();
    // The mask is set before the thread is created so that the watcher inherits it, as sigwait()
    // needs.
    if (const int error = pthread_sigmask(SIG_BLOCK, &set, nullptr))
        throw std::system_error(error, std::generic_category(), "pthread_sigmask");
    m_thread = std::thread([this] { watch(); });
}

SignalStop::~SignalStop()
{
    // Must be set before the signal is sent; otherwise the watcher could take it for a real stop
    // and wait again, and join() would hang.
    m_stopping = true;
    // The watcher wakes for the signal sent to it alone and sees it is to stop.
    pthread_kill(m_thread.native_handle(), SIGTERM);
    m_thread.join();
}

void SignalStop::watch()
{
    const sigset_t set = stopSignals();
    int received = 0;
    while (sigwait(&set, &received) == 0 && !m_stopping) {
        m_signal = received;
        try {
            m_token.cancel();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "ven118-pdf: the run cannot be stopped: %s\n", error.what());
        }
    }
}
