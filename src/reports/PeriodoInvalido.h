#pragma once

#include <stdexcept>

// A run refused because its period is empty or ends before it starts; what() is
// FiltrosExpedicao::MensagemPeriodo. The window turns it into its warning and a silent abort.
class PeriodoInvalido : public std::invalid_argument
{
public:
    PeriodoInvalido();
};
