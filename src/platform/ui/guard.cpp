/*
 * Decides where a caught failure ends: with a waiting relay, dropped as an abort, or presented by
 * the current hook, with the standard hook and then the log as fallbacks.
 */
#include "platform/ui/guard.h"

#include "platform/ui/abort.h"
#include "platform/ui/exceptionhook.h"
#include "platform/ui/failurerelay.h"

#include <QtGlobal>
#include <stdexcept>

namespace ui {
namespace {

void presentWithStandardHook(QObject* sender, const std::exception& error) noexcept
{
    // This function is noexcept, so an exception leaving it would end the process; the log is the
    // last resort.
    try {
        ExceptionHook::standard().handle(sender, error);
    } catch (...) {
        qCritical("Unhandled error: %s", error.what());
    }
}

void present(QObject* sender, const std::exception& error) noexcept
{
    ExceptionHook& hook = ExceptionHook::current();
    try {
        hook.handle(sender, error);
        return;
    } catch (const Abort&) {
        // A hook that throws Abort counts as having dealt with the error, so no fallback runs.
        return;
    } catch (const std::exception& hookError) {
        qWarning("The exception hook failed: %s", hookError.what());
    } catch (...) {
        qWarning("The exception hook failed");
    }
    // The hook's own failure must not hide the error it was given.
    if (&hook != &ExceptionHook::standard())
        presentWithStandardHook(sender, error);
    else
        qCritical("Unhandled error: %s", error.what());
}

} // namespace

void handleException(QObject* sender, std::exception_ptr error) noexcept
{
    if (!error)
        return;
    // Asked before the type is looked at, so that a relay also receives ui::Abort and rethrow()
    // can carry it on to the caller.
    if (FailureRelay* relay = FailureRelay::waiting()) {
        relay->keep(std::move(error));
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        present(sender, e);
    } catch (...) {
        // Hooks take a std::exception, so anything else that was thrown, such as an int, is
        // presented under a substitute one.
        present(sender, std::runtime_error("Unknown error"));
    }
}

} // namespace ui
