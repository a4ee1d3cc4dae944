#pragma once

#include <optional>
#include <string>
#include <vector>

namespace erpdb {

// One accounting inconsistency waiting to be recorded by grava_inconsistencia.
struct Inconsistencia
{
    long long codigoEmpresa = 0;
    std::string data;
    std::string chave;
    std::string especie;
    std::string documento;
    std::string descricaoErro;
};

// What the firm's database keeps per session: its user, package variables, NLS settings.
struct ConnectionState
{
    std::string user;
    std::optional<long long> empresa;
    std::string dateMask = "yyyy-mm-dd";
    std::vector<Inconsistencia> pendentes;
};

} // namespace erpdb
