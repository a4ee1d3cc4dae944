/*
 * Publishes the INFe operations as one module of the SOAP registry. The names pass through
 * transportInterface, which derives the actions and result elements, and the answers use the
 * scalar envelopes plus one array of NotaFiscal items. Everything is gathered in a local
 * registration, which is moved into the registry last.
 */
#include "services/WSNFe.h"

#include "platform/soap/registry.h"
#include "services/TransportContracts.h"

#include <iterator>
#include <utility>

namespace services {

namespace {

// Close names such as ExcluirNotaFiscal and ExcluirNotaFiscalPorChave are separate operations,
// each with its own action and result element, so neither entry stands in for the other.
const char* const kOperations[] = {
    "BuscarNotasFiscaisVinculadas",
    "EnviarStreamImagemCanhoto",
    "EnviarImagemCanhotoLeituraOCR",
    "EnviarImagemCanhoto",
    "BuscarCargasAguardandoNotasFiscais",
    "ConfirmarRecebimentoCargaAguardandoNotasFiscais",
    "EnviarArquivoXMLNFe",
    "IntegrarNotasFiscais",
    "IntegrarNotasFiscaisComAverbacaoeValePedagio",
    "IntegrarNotaFiscal",
    "InformarCancelamentoNotaFiscal",
    "IntegrarNotaFiscalPorPedido",
    "SolicitarNotasFiscais",
    "BuscarCanhotosAvulsos",
    "BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario",
    "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario",
    "ExcluirNotaFiscalPorChave",
    "ExcluirNotaFiscal",
    "RemoverNotaFiscal",
    "InformarNotasFiscaisPorNumeroControle",
    "InformarDadosContabeisNotaFiscal",
    "IntegrarDadosNotasFiscais",
    "EnviarStreamImagemOcorrencia",
    "EnviarDigitalizacaoCanhoto",
    "EnviarImagemOcorrencia",
    "BuscarCanhotosNotasFiscaisDigitalizados",
    "ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais",
    "BuscarCanhoto",
    "BuscarCanhotoPorChaveNFe",
    "SolicitarCancelamentoDoPedido",
    "EnvioNFeColeta",
    "BuscarNotasPorNumeroCarga",
    "EnviarXMLNotaFiscal",
    "VincularNotaFiscal",
};

} // namespace

void registerWSNFe(soap::Registry& registry)
{
    if (registry.hasModule("WSNFe"))
        return;
    soap::ModuleRegistration registration;
    registration.module = "WSNFe";
    registration.interfaces.push_back(
        detail::transportInterface("INFe", {std::begin(kOperations), std::end(kOperations)}));
    // Sets the list outright, so the array type can only be added after it.
    registration.types = detail::scalarEnvelopes();
    // NotaFiscal is the element name of the items; the second argument places the array in their
    // namespace.
    registration.types.push_back(detail::pairArray(
        "NotaFiscal", detail::dataContractNamespace("Dominio.ObjetosDeValor.Embarcador.NFe")));
    registry.addModule(std::move(registration));
}

} // namespace services
