#include "framework/currentprinter.h"

#include <QPrinter>

namespace framework {

QPrinter& CurrentPrinter::printer() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

}  // namespace framework
