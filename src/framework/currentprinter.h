#pragma once

class QPrinter;

namespace framework {

// The printer the module prints on unless a report chooses its own; the print set-up dialog
// changes it. Process-wide.
class CurrentPrinter {
public:
    CurrentPrinter() = delete;

    static QPrinter& printer();
};

}  // namespace framework
