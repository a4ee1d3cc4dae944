#pragma once

#include <exception>

class QObject;

namespace ui {

// Presents an error that escaped an event handler. The standard hook shows the raw error text
// in an error message box; the module installs its exception window in its place.
class ExceptionHook
{
public:
    virtual ~ExceptionHook() = default;

    // sender: the object whose event failed, may be null. Never called with ui::Abort.
    virtual void handle(QObject* sender, const std::exception& error) = 0;

    // The installed hook, or the standard one.
    static ExceptionHook& current();
    // The hook that shows the raw error text in an error message box.
    static ExceptionHook& standard();
    // Installs hook (not owned; null restores the standard one) and returns the previous one,
    // null when that was the standard one. Whoever installs a hook removes it before freeing it.
    static ExceptionHook* replace(ExceptionHook* hook);
};

} // namespace ui
