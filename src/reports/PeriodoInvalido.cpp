/*
 * Takes its fixed text from FiltrosExpedicao, so throwers pass none.
 */
#include "reports/PeriodoInvalido.h"

#include "reports/FiltrosExpedicao.h"

PeriodoInvalido::PeriodoInvalido()
    : std::invalid_argument(FiltrosExpedicao::MensagemPeriodo)
{}
