#pragma once

namespace ui {

// Sounds the system beep of a refused key or value.
class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;

    static Beeper& current();
    // Installs beeper (not owned; null restores the standard one); returns the previous one.
    static Beeper* replace(Beeper* beeper);
};

// Beeps through Beeper::current().
void beep();

} // namespace ui
