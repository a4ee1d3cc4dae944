/*
 * Registers one service under three interfaces: SOAP, HTTP GET and HTTP POST. One helper turns a
 * list of names into operations with the same two credential parameters, and the SOAP and HTTP
 * builders differ in the list they pass, the style and the binding. The three interfaces and the
 * answer type share one namespace, which also forms the start of the SOAP actions.
 */
#include "services/WSIntegracaoRavex.h"

#include "platform/soap/registry.h"
#include "services/ElementPair.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace services {

namespace {

// The service publishes its types and SOAP actions under its own address.
const char* const kNamespace = "http://www.ravex.com.br/sivirafull/Service.asmx";

const char* const kSoapOperations[] = {
    "sgrImportarProgramacao",
    "sgrAdicionarProgramacao",
    "sgrCancelaProgramacao",
    "sgrEditarProgramacao",
    "sgrRetornaReservasCliente",
    "Autenticar",
    "ImportarViagem",
    "ImportarVendedor",
    "ImportarGerente",
    "ImportarSupervisor",
    "ImportarPromotor",
    "ImportarMotorista",
    "GravarLog",
    "ImportarCliente",
    "ImportarTransportadora",
    "ImportarProduto",
    "RetornarViagemDevolucao",
    "CancelarViagem",
    "ConsultaIndicadores",
    "ImportarRoteiroViagem",
    "RetornarAnomalias",
    "RetornarNFsEntregues",
    "RetornarStatusVeiculo",
    "ConsultarPlacaDisponivel",
    "ImportarViagemFaturada",
    "ImportarViagemPlanejada",
    "CancelarViagemPlanejada",
};

// Each name here also stands in kSoapOperations; the Importar calls, among others, are offered
// over SOAP alone. The GET and POST interfaces both read this list, so they offer the same
// operations.
const char* const kHttpOperations[] = {
    "sgrCancelaProgramacao",
    "sgrRetornaReservasCliente",
    "Autenticar",
    "GravarLog",
    "RetornarViagemDevolucao",
    "CancelarViagem",
    "RetornarAnomalias",
    "RetornarNFsEntregues",
    "RetornarStatusVeiculo",
    "ConsultarPlacaDisponivel",
    "CancelarViagemPlanejada",
};
// Every call takes the account's credentials first.
std::vector<soap::Operation> operations(const char* const* first, const char* const* last)
{
    std::vector<soap::Operation> result;
    // The range is half-open: last is not read, and first equal to last gives an empty list.
    for (; first != last; ++first) {
        soap::Operation op;
        op.name = *first;
        op.parameters = {{"Login", "string"}, {"Senha", "string"}};
        result.push_back(std::move(op));
    }
    return result;
}

soap::Interface soapInterface()
{
    soap::Interface iface;
    iface.name = "SiviraFullWebServiceSoap";
    iface.xmlNamespace = kNamespace;
    // The slash is added here because kNamespace ends without one; an operation name can then
    // follow the prefix directly.
    iface.soapActionPrefix = std::string(kNamespace) + "/";
    iface.style = soap::Style::Document;
    iface.operations = operations(std::begin(kSoapOperations), std::end(kSoapOperations));
    return iface;
}

// The caller chooses the binding. The action prefix stays unset, since a plain HTTP GET or POST
// carries no SOAP action.
soap::Interface httpInterface(const char* name, soap::Binding binding)
{
    soap::Interface iface;
    iface.name = name;
    iface.xmlNamespace = kNamespace;
    iface.style = soap::Style::Default;
    iface.binding = binding;
    iface.operations = operations(std::begin(kHttpOperations), std::end(kHttpOperations));
    return iface;
}

} // namespace

void registerWSIntegracaoRavex(soap::Registry& registry)
{
    if (registry.hasModule("WSIntegracaoRavex"))
        return;
    soap::ModuleRegistration registration;
    registration.module = "WSIntegracaoRavex";
    registration.interfaces = {soapInterface(),
                               httpInterface("SiviraFullWebServiceHttpGet", soap::Binding::HttpGet),
                               httpInterface("SiviraFullWebServiceHttpPost", soap::Binding::HttpPost)};
    registration.types = detail::classAndElement(
        "Retorno2", kNamespace,
        {soap::Field::scalar("Mensagem", soap::FieldKind::String, true),
         soap::Field::scalar("Identificador", soap::FieldKind::Integer, false)});
    registry.addModule(std::move(registration));
}

} // namespace services
