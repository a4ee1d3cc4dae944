/*
 * Routes beep() through a replaceable Beeper, with QApplication::beep() as the standard one.
 */
#include "platform/ui/beeper.h"

#include "platform/ui/seam.h"

#include <QApplication>

namespace ui {
namespace {

class SystemBeeper final : public Beeper
{
public:
    void beep() override { QApplication::beep(); }
};

detail::Seam<Beeper>& seam()
{
    // Declared before the seam it is passed to, so it is destroyed after it.
    static SystemBeeper standard;
    static detail::Seam<Beeper> instance(standard);
    return instance;
}

} // namespace

Beeper& Beeper::current()
{
    return seam().current();
}
Beeper* Beeper::replace(Beeper* beeper)
{
    return seam().replace(beeper);
}

void beep()
{
    Beeper::current().beep();
}

} // namespace ui
