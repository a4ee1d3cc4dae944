/*
 * Implements a cancel flag shared by all copies of a token, with callbacks kept beside it. One
 * mutex covers registering, running and unregistering them, while polling reads only the atomic
 * flag.
 */
#include "platform/exec/canceltoken.h"

#include "platform/exec/cancelled.h"

#include <atomic>
#include <map>
#include <mutex>

namespace exec {

struct CancelToken::State
{
    std::atomic<bool> cancelled{false};
    // Held while callbacks run, so that unregistering waits for a call in progress.
    std::mutex mutex;
    std::map<unsigned long, std::function<void()>> callbacks;
    unsigned long nextId = 1;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{}

void CancelToken::cancel() const
{
    std::lock_guard lock(m_state->mutex);
    // exchange() returns the earlier value, so a second cancel() stops here and no callback runs
    // twice.
    if (m_state->cancelled.exchange(true))
        return;
    for (auto& [id, callback] : m_state->callbacks)
        callback();
}

bool CancelToken::cancelled() const noexcept
{
    return m_state->cancelled.load();
}

void CancelToken::throwIfCancelled() const
{
    if (cancelled())
        throw Cancelled();
}

CancelCallback CancelToken::whenCancelled(std::function<void()> onCancel) const
{
    std::lock_guard lock(m_state->mutex);
    // Tested under the lock cancel() holds: a callback is either in the map before cancel() walks
    // it or sees the flag here, and cannot be missed.
    if (m_state->cancelled.load()) {
        onCancel();
        return {};
    }
    const unsigned long id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(onCancel));
    return CancelCallback(m_state, id);
}

CancelCallback::CancelCallback(std::shared_ptr<CancelToken::State> state, unsigned long id)
    : m_state(std::move(state))
    , m_id(id)
{}

CancelCallback::CancelCallback(CancelCallback&& other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(other.m_id)
{}

CancelCallback& CancelCallback::operator=(CancelCallback&& other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
    }
    return *this;
}

CancelCallback::~CancelCallback()
{
    reset();
}

void CancelCallback::reset() noexcept
{
    if (!m_state)
        return;
    // Waits until a running cancel() has finished its callbacks. A callback must not destroy its
    // own registration, as this mutex is not recursive.
    std::lock_guard lock(m_state->mutex);
    m_state->callbacks.erase(m_id);
    m_state.reset();
}

} // namespace exec
