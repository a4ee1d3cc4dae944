#pragma once

#include "reports/LayoutConferencia.h"

// ppReportAnalitico: the VEN118 layout over Q_Analitico, one line per box.
class LayoutAnalitico : public LayoutConferencia
{
    Q_OBJECT
public:
    explicit LayoutAnalitico(LayoutBandas& bandas, QObject* parent = nullptr);

    void ppReportAnaliticoBeforePrint() { iniciaRelatorio(); }
    void ppGroupHeaderBand1BeforePrint() { iniciaNota(); }
    void ppGroupHeaderBand2BeforePrint() { iniciaProduto(); }
    void ppDetailBand1BeforePrint() { imprimeLinha(); }
};
