/*
 * Gives the abort exception a fixed text that needs no allocation.
 */
#include "platform/ui/abort.h"

namespace ui {

const char* Abort::what() const noexcept
{
    return "Operation aborted";
}

} // namespace ui
