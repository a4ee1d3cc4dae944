/*
 * Describes the ICTe interface to the SOAP registry as one module holding its operations and
 * answer types. The shared transport helpers supply the interface rules and the scalar envelopes;
 * what is added here is a paged list of CTe items and the envelope that carries a page. The types
 * refer to one another by name, from envelope to page to array, so a name changed in one place
 * must change in the others.
 */
#include "services/WSCTe.h"

#include "platform/soap/registry.h"
#include "services/ElementPair.h"
#include "services/TransportContracts.h"

#include <iterator>
#include <string>
#include <utility>

namespace services {

namespace {

const char* const kOperations[] = {
    "BuscarAverbacaoCTes",
    "BuscarCTes",
    "BuscarCTesTk",
    "BuscarCTesPorCarga",
    "BuscarCTesPorOcorrencia",
    "BuscarCTesPorBoleto",
    "BuscarCTesPorPeriodo",
    "BuscarCTesPorPeriodoTk",
    "BuscarCTesComplementaresAguardandoIntegracao",
    "ConfirmarIntegracaoCTeComplementar",
    "GerarCCe",
    "EnviarCCe",
    "ConfirmarRecebimentoCancelamentoCTeComplementar",
    "BuscarCTePorProtocolo",
    "InformarPrevisaoPagamentoCTe",
    "ConfirmarPagamentoCTe",
    "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta",
    "BuscarTitulosPorPeriodo",
    "BuscarCTeCanceladoPorProtocolo",
    "ConfirmarConsultaCTeCancelado",
    "BuscarOutrosDocsPorPeriodo",
    "BuscarFaturaCTes",
    "QuitarTituloCTe",
    "BuscarFaturasCTePorProtocolo",
    "BuscarNotaFiscal",
    "BuscarCTesFaturadosPendenteDeIntegracao",
    "ConfirmarIntegracaoCTeFaturado",
    "VerificarSituacaoCTe",
    "EnviarArquivoXMLCTe",
    "AnularCTe",
    "IntegrarDadosCTesAnteriores",
    "IntegrarCTesAnteriores",
    "ReemitirCTesRejeitados",
    "RetornarIntegracaoPagamento",
    "BuscarCTePorChave",
    "EnviarCTeAnterior",
    "EnviarDadosAverbacao",
    "BuscarDadosAverbacao",
    "SalvarDadosDoMercante",
    "IntegrarDadosCTeAnteriores",
    "RealizarAnulacaoGerencial",
    "EnviarCTe",
};

// The trailing letters belong to the service's own type name.
const char* const kCTePage = "PaginacaoOfCTepIzbOyUQ51p1vPsU";

} // namespace

void registerWSCTe(soap::Registry& registry)
{
    if (registry.hasModule("WSCTe"))
        return;
    soap::ModuleRegistration registration;
    registration.module = "WSCTe";
    registration.interfaces.push_back(
        detail::transportInterface("ICTe", {std::begin(kOperations), std::end(kOperations)}));
    // This assignment replaces the whole list, so it has to come before the additions below.
    registration.types = detail::scalarEnvelopes();
    const std::string pages = detail::dataContractNamespace(detail::kWebServicePath);
    auto page = detail::classAndElement(
        std::string(kCTePage) + "2", pages,
        {soap::Field::array("Itens", "ArrayOfCTe", true),
         soap::Field::scalar("NumeroTotalDeRegistro", soap::FieldKind::Integer, true)});
    // envelope adds RetornoOf and the final 2 itself, giving
    // RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2, so it takes the bare name; the Objeto field names
    // the page's class and needs the 2 written out.
    auto pageEnvelope = detail::envelope(kCTePage,
                                         soap::Field::object("Objeto", std::string(kCTePage) + "2", true));
    for (auto* pair : {&pageEnvelope, &page})
        registration.types.insert(registration.types.end(), pair->begin(), pair->end());
    // The array takes the namespace of its items' path, while the page and its envelope use
    // kWebServicePath.
    registration.types.push_back(
        detail::pairArray("CTe", detail::dataContractNamespace("Dominio.ObjetosDeValor.WebService.CTe")));
    registry.addModule(std::move(registration));
}

} // namespace services
