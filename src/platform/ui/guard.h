#pragma once

#include <QMetaObject>
#include <QObject>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ui {

// Routes a failure that reached the top of an event: ui::Abort is dropped; while a FailureRelay
// is waiting the failure goes to it; anything else goes to ExceptionHook::current(). A hook
// that fails itself is answered with the standard hook, and nothing ever leaves this call.
void handleException(QObject* sender, std::exception_ptr error) noexcept;

// Runs action and hands its failure to handleException. Returns true when it completed.
template <class Action>
bool runGuarded(QObject* sender, Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        handleException(sender, std::current_exception());
        return false;
    }
}

namespace detail {

template <class F, class Tuple, class Indices>
struct PrefixInvocable;
template <class F, class Tuple, std::size_t... I>
struct PrefixInvocable<F, Tuple, std::index_sequence<I...>>
    : std::is_invocable<F&, std::tuple_element_t<I, Tuple>...>
{};

template <class F, class Tuple, std::size_t... I>
void invokeIndexed(F& f, Tuple& args, std::index_sequence<I...>)
{
    std::invoke(f, std::forward<std::tuple_element_t<I, Tuple>>(std::get<I>(args))...);
}

// Calls f with as many leading arguments as it takes, as Qt does for plain slots.
template <std::size_t N, class F, class Tuple>
void invokePrefix(F& f, Tuple& args)
{
    if constexpr (PrefixInvocable<F, Tuple, std::make_index_sequence<N>>::value) {
        invokeIndexed(f, args, std::make_index_sequence<N>());
    } else {
        static_assert(N > 0, "the callable does not take the signal's arguments");
        if constexpr (N > 0)
            invokePrefix<N - 1>(f, args);
    }
}

template <class Receiver, class Method>
struct MemberCall
{
    Receiver* receiver;
    Method method;
    template <class... A>
    auto operator()(A&&... a) const -> decltype((receiver->*method)(std::forward<A>(a)...))
    {
        return (receiver->*method)(std::forward<A>(a)...);
    }
};

} // namespace detail

// Connects signal to callable through the guard: no failure of callable crosses Qt's event
// loop. callable may be a function object taking a prefix of the signal's arguments, or a
// member function of context. The connection ends with sender or context.
template <class Sender, class Signal, class Context, class Callable>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Context* context, Callable callable,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    auto target = [&] {
        if constexpr (std::is_member_function_pointer_v<Callable>)
            return detail::MemberCall<Context, Callable>{context, callable};
        else
            return callable;
    }();
    QObject* origin = sender;
    return QObject::connect(
        sender, signal, context,
        [origin, target](auto&&... args) mutable {
            auto tuple = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
            runGuarded(origin, [&] { detail::invokePrefix<sizeof...(args)>(target, tuple); });
        },
        type);
}

} // namespace ui
