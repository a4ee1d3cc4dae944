#pragma once

namespace lang {
class Dispatcher;
}

namespace framework {

// The module's language dispatcher, set at start-up by whoever owns it, so that windows created
// without one of their own follow it, and so do the standard message boxes from then on.
class LanguageSource
{
public:
    LanguageSource() = delete;

    // Null until set, and again once the dispatcher is destroyed.
    static lang::Dispatcher* dispatcher();
    // dispatcher is not owned; null forgets it.
    static void setDispatcher(lang::Dispatcher* dispatcher);
};

} // namespace framework
