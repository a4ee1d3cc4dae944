#pragma once

#include <functional>
#include <memory>

namespace exec {

class CancelCallback;

// The flag by which whoever started some work asks it to stop. Copies share one flag, and
// every member is safe from any thread. Work polls cancelled() between steps; work that
// blocks in a call of its own (a query on a server, a statement stepping) registers a
// callback that interrupts that call.
class CancelToken
{
public:
    CancelToken();

    // Sets the flag and runs each registered callback once, on the calling thread.
    void cancel() const;
    bool cancelled() const noexcept;
    // Throws exec::Cancelled once cancel() was called.
    void throwIfCancelled() const;

    // Runs `onCancel` when cancel() is called, at once when it already was. Keep the result
    // while the callback may run: its destruction unregisters it, waiting for a call in
    // progress. The callback must be short and must not use this token.
    [[nodiscard]] CancelCallback whenCancelled(std::function<void()> onCancel) const;

private:
    friend class CancelCallback;
    struct State;
    std::shared_ptr<State> m_state;
};

// A callback registered with CancelToken::whenCancelled, unregistered when destroyed.
class CancelCallback
{
public:
    CancelCallback() = default;
    CancelCallback(CancelCallback&& other) noexcept;
    CancelCallback& operator=(CancelCallback&& other) noexcept;
    ~CancelCallback();

private:
    friend class CancelToken;
    CancelCallback(std::shared_ptr<CancelToken::State> state, unsigned long id);
    void reset() noexcept;

    std::shared_ptr<CancelToken::State> m_state;
    unsigned long m_id = 0;
};

} // namespace exec
