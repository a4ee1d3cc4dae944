#pragma once

namespace ui {

// Shows the busy cursor over the whole application for its lifetime; the previous cursor
// comes back when it ends, also when it ends by an exception. Nests.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ui
