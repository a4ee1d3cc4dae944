#pragma once

#include "platform/report/report.h"

namespace report {
class Label;
}

// The printed inconsistency list: A4 portrait, a header with the title, company and period
// and the column headings, one detail band per row whose description wraps and stretches it,
// and a footer with the print date and page number on every page.
class TRelatorioInconsistencia : public report::Report
{
    Q_OBJECT

public:
    explicit TRelatorioInconsistencia(QObject* parent = nullptr);

    report::Label* Label_Empresa;
    report::Label* Label_Periodo;
};
