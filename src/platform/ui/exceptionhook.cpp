/*
 * Keeps the process-wide choice of who presents an escaped error: a plain error box at first, or
 * the hook that replace() put in its place.
 */
#include "platform/ui/exceptionhook.h"

#include "platform/ui/messageboxes.h"
#include "platform/ui/seam.h"

namespace ui {
namespace {

class StandardHook final : public ExceptionHook
{
public:
    void handle(QObject*, const std::exception& error) override
    {
        messageBox(QString::fromUtf8(error.what()), Icon::Error);
    }
};

detail::Seam<ExceptionHook>& seam()
{
    // Built on first use, so a call made during another file's static initialisation still finds
    // it ready.
    static detail::Seam<ExceptionHook> instance(ExceptionHook::standard());
    return instance;
}

} // namespace

ExceptionHook& ExceptionHook::standard()
{
    static StandardHook hook;
    return hook;
}

ExceptionHook& ExceptionHook::current()
{
    return seam().current();
}
ExceptionHook* ExceptionHook::replace(ExceptionHook* hook)
{
    return seam().replace(hook);
}

} // namespace ui
