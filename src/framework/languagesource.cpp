#include "framework/languagesource.h"

#include "platform/lang/dispatcher.h"

#include <QPointer>

namespace framework {
namespace {

QPointer<lang::Dispatcher>& source() {
    static QPointer<lang::Dispatcher> dispatcher;
    return dispatcher;
}

}  // namespace

lang::Dispatcher* LanguageSource::dispatcher() { return source().data(); }

void LanguageSource::setDispatcher(lang::Dispatcher* dispatcher) { source() = dispatcher; }

}  // namespace framework
