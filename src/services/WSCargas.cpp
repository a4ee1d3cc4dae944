/*
 * Publishes the ICargas interface as one module of the SOAP registry. On the call side only the
 * list of operation names is particular to it, and transportInterface applies the shared rules to
 * each name. On the answer side the scalar envelopes are joined by one array type. The module is
 * built in a local registration and handed over in a single call at the end, so the registry gets
 * it complete or, when the name is already taken, not at all.
 */
#include "services/WSCargas.h"

#include "platform/soap/registry.h"
#include "services/TransportContracts.h"

#include <iterator>
#include <utility>

namespace services {

namespace {

// The strings are used as they are written, so their spelling is part of the contract with
// callers. BuscarCarga, for example, has an action ending in ICargas/BuscarCarga and is answered
// in an element named BuscarCargaResult. BuscarCargasPorTransportador and its V2 are two separate
// operations, each with its own entry.
const char* const kOperations[] = {
    "GerarEncaixeRetira",
    "AtualizarPLPeObejtoPostalCorreios",
    "RecebimentoBooking",
    "SolicitarPreCalculoCarga",
    "InformarRotaCarga",
    "IntegrarValePedagioCarga",
    "InformarDadosTransporteCarga",
    "InformarEmbarqueContainer",
    "GerarCarregamento",
    "AjustarDatasPedido",
    "CallbackIntegracaoBooking",
    "SalvarDocumentoTransporte",
    "AdicionarCargaCompleta",
    "EnviarCancelamentoCarga",
    "EnviarCargaDocumentos",
    "ConfirmarFrete",
    "InformarSeparacaoMercadoria",
    "SalvarNavioViagemDirecao",
    "AlterarQuantidadeContainerBooking",
    "BuscarCargasPorTransportador",
    "BuscarCargasPorTransportadorV2",
    "ConfirmarIntegracaoCargaTransportador",
    "EncerrarCarga",
    "BuscaTiposDeOperacao",
    "BuscarModelosVeiculares",
    "BuscarTiposDeCargaEmbarcador",
    "ConsultarCargaAtivaPorNumero",
    "AtualizarPedido",
    "AdicionarCarga",
    "AdicionarAgrupamentoDeCargas",
    "AgruparCargas",
    "AtualizarCarga",
    "AtualizarValorFrete",
    "AtualizarStatusPreCarga",
    "AtualizarRolagemCarga",
    "BuscarCarga",
    "BuscarCargasAgrupadasAguardandoIntegracao",
    "ConfirmarIntegracaoCargasAgrupadas",
    "BuscarSituacaoCarga",
    "BuscarDocumentacao",
    "BuscarDocumentacoesPendentesIntegracao",
    "BuscarCargasPendentesIntegracao",
    "BuscarCargasRedespachoPendenteIntegracao",
    "AdicionarPedido",
    "TransferirPedidoEntreCargas",
    "RemoverPedido",
    "ConfirmarIntegracaoCarga",
    "FecharCarga",
    "AverbarCarga",
    "BloquearCancelamentoCarga",
    "InformarSinitroAvariaCarga",
    "BuscarCargasAguardandoConfirmacaoCancelamento",
    "ConfirmarRecebimentoCancelamentoCarga",
    "SolicitarCancelamentoDaCarga",
    "SolicitarCancelamentoDosDocumentosDaCarga",
    "SolicitarCancelamentoDoPedido",
    "ConsultarDetalhesCancelamentoDaCarga",
    "ConsultarDetalhesCancelamentoDocumentosDaCarga",
    "ConsultarRateioFreteProdutos",
    "BuscarCargaPorCodigosIntegracao",
    "BuscarResumoCargaPorCodigosIntegracao",
    "BuscarCarregamentoEmMontagemPendenteIntegracao",
    "BuscarCarregamentosPendentesIntegracao",
    "BuscarPreCarga",
    "ConfirmarIntegracaoCarregamento",
    "ConfirmarIntegracaoCarregamentoEmMontagem",
    "VincularCargas",
    "BloquearCargaFilaCarregamento",
    "LiberarCargaFilaCarregamento",
    "LiberarEmissaoSemNFe",
    "SolicitarEnvioEmailDocumentosDaCarga",
    "ConfirmarImpressaoCarga",
    "ConfirmarIntegracaoCargaComCanhotosDigitalizados",
    "AlterarNumeroCarga",
    "RemoverOutrosNumerosCarga",
    "ConsultarCargaPedido",
    "InformarInicioViagemCarga",
    "BuscarCargasCanceladasPorTransportador",
    "ConfirmarIntegracaoCancelamentoTransportador",
    "BuscarDiarioBordo",
    "AlterarPedido",
    "AtualizarModeloVeicularCarga",
    "BuscarReciboValePedagio",
    "BuscarListaReciboValePedagio",
    "BuscarDocumentoCIOT",
    "ConsultarAlteracoesPedidosFinalizadas",
    "BuscarCargasComCanhotosDigitalizados",
    "CriarFaixaTemperatura",
    "AtualizarFaixaTemperatura",
    "BuscarEDINotfisCargas",
    "BuscarAgrupamentoCarga",
    "ConfirmarConsultaAlteracoesPedidosFinalizadas",
    "BuscarCargaPedidoDestinado",
    "BuscarDetalhesValePedagio",
    "ConfirmarIntegracaoCargaPedidoDestinado",
    "DisponibilizarCargaPedidosDestinadoParaSeparacao",
    "BuscarCargaPorTransportador",
    "SalvarProduto",
    "IniciarViagem",
    "FinalizarViagem",
    "AtualizarPrevisaoEntrega",
};

} // namespace

void registerWSCargas(soap::Registry& registry)
{
    // This name must match the one given to the registration below, or a repeated call would go
    // unnoticed here.
    if (registry.hasModule("WSCargas"))
        return;
    soap::ModuleRegistration registration;
    registration.module = "WSCargas";
    // The array's own bounds set the count, so an operation is added or dropped by editing the
    // list alone.
    registration.interfaces.push_back(
        detail::transportInterface("ICargas", {std::begin(kOperations), std::end(kOperations)}));
    // Assigned, not appended: types pushed before this line would be lost.
    registration.types = detail::scalarEnvelopes();
    // Items are written under the element name Protocolos, and the array shares the namespace of
    // their path.
    registration.types.push_back(detail::pairArray(
        "Protocolos", detail::dataContractNamespace("Dominio.ObjetosDeValor.Embarcador.Carga")));
    // The registration is moved from here, so nothing may read it after this call.
    registry.addModule(std::move(registration));
}

} // namespace services
