#pragma once

#include "reports/LayoutConferencia.h"

// ppReportSintetico: the VEN118 layout over Q_Sintetico, one line per summed group of
// boxes; no label-number column.
class LayoutSintetico : public LayoutConferencia
{
    Q_OBJECT
public:
    explicit LayoutSintetico(LayoutBandas& bandas, QObject* parent = nullptr);

    void ppReportSinteticoBeforePrint() { iniciaRelatorio(); }
    void ppGroupHeaderBand3BeforePrint() { iniciaNota(); }
    void ppGroupHeaderBand4BeforePrint() { iniciaProduto(); }
    void ppDetailBand2BeforePrint() { imprimeLinha(); }
};
