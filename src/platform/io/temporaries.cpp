/*
 * Keeps a fixed table of temporary paths that a signal handler can delete. A slot goes from Free
 * to Filling while add() copies the path, then to Ready, and back to Free in remove(). The handler
 * takes only Ready slots, and its acquire load pairs with the release store in add(), so it sees a
 * complete path.
 */
#include "platform/io/temporaries.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace io {
namespace {

enum State : int { Free, Filling, Ready };

// Fixed storage: the handler may only read memory that no one frees.
struct Slot
{
    std::atomic<int> state{Free};
    char path[PATH_MAX]{};
};

std::array<Slot, 32> s_slots;

void removeAndEnd(int signal)
{
    for (Slot& slot : s_slots) {
        if (slot.state.load(std::memory_order_acquire) == Ready)
            ::unlink(slot.path);
    }
    // The signal is blocked while its handler runs, so the raised one arrives on return and ends
    // the process by the default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void Temporaries::removeOnTermination()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int Temporaries::add(const QByteArray& path)
{
    // The terminating null needs the last byte of the slot.
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < int(s_slots.size()); ++i) {
        int expected = Free;
        if (!s_slots[size_t(i)].state.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(s_slots[size_t(i)].path, path.constData(), size_t(path.size()) + 1);
        s_slots[size_t(i)].state.store(Ready, std::memory_order_release);
        return i;
    }
    return -1;
}

void Temporaries::remove(int slot)
{
    if (slot >= 0)
        s_slots[size_t(slot)].state.store(Free, std::memory_order_release);
}

} // namespace io
