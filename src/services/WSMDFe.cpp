/*
 * Registers the IMDFe operations as one SOAP module that answers with the shared scalar envelopes
 * and adds no types of its own.
 */
#include "services/WSMDFe.h"

#include "platform/soap/registry.h"
#include "services/TransportContracts.h"

#include <iterator>
#include <utility>

namespace services {

namespace {

// Each name becomes the end of a SOAP action and, with Result added, an answer element:
// BuscarMDFes is answered in BuscarMDFesResult.
const char* const kOperations[] = {
    "BuscarMDFes",
    "BuscarMDFesPorCarga",
    "BuscarMDFesPorPeriodo",
    "BuscarMDFePorProtocolo",
    "SolicitarEncerramentoMDFePorChaveCTe",
    "EnviarArquivoXMLMDFe",
    "ConsultaStatusMDFePorChaveCTe",
    "SolicitarEmissaoMDFe",
    "BuscarMDFesPorMDFeManual",
    "EnviarMDFeAquaviario",
    "AtualizarSituacaoMDFeAquaviario",
};

} // namespace

void registerWSMDFe(soap::Registry& registry)
{
    if (registry.hasModule("WSMDFe"))
        return;
    soap::ModuleRegistration registration;
    registration.module = "WSMDFe";
    registration.interfaces.push_back(
        detail::transportInterface("IMDFe", {std::begin(kOperations), std::end(kOperations)}));
    registration.types = detail::scalarEnvelopes();
    registry.addModule(std::move(registration));
}

} // namespace services
