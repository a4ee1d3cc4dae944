/*
 * Keeps the dispatcher in a QPointer, which becomes null when the object is destroyed, so
 * dispatcher() does not return a dangling pointer.
 */
#include "framework/languagesource.h"

#include "platform/lang/dispatcher.h"
#include "platform/ui/dialogtexts.h"

#include <QPointer>

namespace framework {
namespace {

QPointer<lang::Dispatcher>& source()
{
    static QPointer<lang::Dispatcher> dispatcher;
    return dispatcher;
}

} // namespace

lang::Dispatcher* LanguageSource::dispatcher()
{
    return source().data();
}

void LanguageSource::setDispatcher(lang::Dispatcher* dispatcher)
{
    source() = dispatcher;
    // Forgetting the dispatcher with null does not notify the message boxes.
    if (dispatcher)
        ui::DialogTexts::follow(*dispatcher);
}

} // namespace framework
