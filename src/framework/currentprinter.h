#pragma once

class QPrinter;

namespace framework {

// The printer the module prints on once the user has chosen one in the print set-up dialog;
// until then every report prints on the default printer with its own page set-up.
// Process-wide.
class CurrentPrinter
{
public:
    CurrentPrinter() = delete;

    // The printer the set-up dialog configures.
    static QPrinter& printer();
    // Whether the user has accepted a set-up since the start or the last forget().
    static bool isChosen();
    static void markChosen();
    static void forget();
    // Gives target the chosen printer (or print-to-file name), paper, orientation and copies;
    // leaves it as it is while none is chosen.
    static void applyTo(QPrinter& target);
};

} // namespace framework
