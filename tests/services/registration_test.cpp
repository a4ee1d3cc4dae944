/*
 * Registers the web service descriptions and checks what the registry then holds: interfaces with
 * their operations and call rules, and the data types used in answers. Tests built on the fixture
 * work on a registry of their own, filled in its constructor, while the last test uses the
 * process-wide one. The table kInterfaces is the reference for interface counts and call rules;
 * the other tests follow names from an interface to its operations, or from a module to its types
 * and their fields. Registering a second time must change nothing.
 */
#include "services/ServiceRegistration.h"

#include "platform/soap/object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using soap::Binding;
using soap::FieldKind;
using soap::Registry;
using soap::Style;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

// Besides being a namespace, this value tells the transport interfaces from the others in the
// tests below. The constants must stay above kInterfaces, whose entries are built from them when
// the program starts.
const std::string kTempuri = "http://tempuri.org/";
const std::string kSivira = "http://www.ravex.com.br/sivirafull/Service.asmx";
const std::string kDataContract = "http://schemas.datacontract.org/2004/07/";

class RegistrationTest : public testing::Test
{
protected:
    // GoogleTest creates a new fixture object for every test, so each one starts from a freshly
    // filled registry.
    RegistrationTest() { services::registerAll(m_registry); }

    // Keeps the order in which the registry lists its types, which matters where the result is
    // compared with ElementsAre. A module without types gives an empty list.
    std::vector<std::string> typeNames(const std::string& module) const
    {
        std::vector<std::string> names;
        for (const soap::DataType* type : m_registry.dataTypes()) {
            if (type->module == module)
                names.push_back(type->name);
        }
        return names;
    }

    Registry m_registry;
};

struct InterfaceCase
{
    const char* name;
    const char* module;
    // The number of operations guards against one being dropped or added; together with the first
    // and last names it covers long lists such as the 101 of ICargas without spelling them out.
    std::size_t operations;
    std::string xmlNamespace;
    Style style;
    Binding binding;
    const char* firstOperation;
    const char* lastOperation;
    const char* sampleOperation;
    // Empty when calls carry no SOAP action. That is so for the two plain HTTP bindings, but also
    // for LeitorCarnesWS, which does use SOAP.
    std::optional<std::string> sampleAction;
};

// The same service appears three times under WSIntegracaoRavex, once per binding, so nine
// interfaces spread over seven modules. The two HTTP variants have 11 operations against 27 for
// SOAP.
const InterfaceCase kInterfaces[] = {
    {"ICargas", "WSCargas", 101, kTempuri, Style::Document, Binding::Soap, "GerarEncaixeRetira",
     "AtualizarPrevisaoEntrega", "BuscarCarga", kTempuri + "ICargas/BuscarCarga"},
    {"ICTe", "WSCTe", 42, kTempuri, Style::Document, Binding::Soap, "BuscarAverbacaoCTes", "EnviarCTe",
     "BuscarCTes", "http://tempuri.org/ICTe/BuscarCTes"},
    {"INFe", "WSNFe", 34, kTempuri, Style::Document, Binding::Soap, "BuscarNotasFiscaisVinculadas",
     "VincularNotaFiscal", "IntegrarNotaFiscal", kTempuri + "INFe/IntegrarNotaFiscal"},
    {"IMDFe", "WSMDFe", 11, kTempuri, Style::Document, Binding::Soap, "BuscarMDFes",
     "AtualizarSituacaoMDFeAquaviario", "BuscarMDFePorProtocolo", kTempuri + "IMDFe/BuscarMDFePorProtocolo"},
    {"SiviraFullWebServiceSoap", "WSIntegracaoRavex", 27, kSivira, Style::Document, Binding::Soap,
     "sgrImportarProgramacao", "CancelarViagemPlanejada", "Autenticar", kSivira + "/Autenticar"},
    {"SiviraFullWebServiceHttpGet", "WSIntegracaoRavex", 11, kSivira, Style::Default, Binding::HttpGet,
     "sgrCancelaProgramacao", "CancelarViagemPlanejada", "Autenticar", std::nullopt},
    {"SiviraFullWebServiceHttpPost", "WSIntegracaoRavex", 11, kSivira, Style::Default, Binding::HttpPost,
     "sgrCancelaProgramacao", "CancelarViagemPlanejada", "GravarLog", std::nullopt},
    {"LeitorCarnesWS", "WSIntegracaoSafeTrace", 1, "http://www.safetrace.com.br/", Style::Document,
     Binding::Soap, "xml", "xml", "xml", std::nullopt},
    {"ICep", "WS_CEP", 9, "urn:CepIntf-ICep", Style::Default, Binding::Soap, "ConsultaCep", "AS_Execute",
     "ConsultaEndereco", "urn:CepIntf-ICep#ConsultaEndereco"},
};

TEST_F(RegistrationTest, RegistersEveryInterfaceWithItsOperationsAndCallRules)
{
    // Comparing the count as well catches an extra interface, which the loop over the table would
    // never visit.
    EXPECT_EQ(m_registry.interfaces().size(), std::size(kInterfaces));
    EXPECT_THAT(m_registry.modules(),
                UnorderedElementsAreArray({"WSCargas", "WSCTe", "WSNFe", "WSMDFe", "WSIntegracaoRavex",
                                           "WSIntegracaoSafeTrace", "WS_CEP"}));
    for (const InterfaceCase& c : kInterfaces) {
        SCOPED_TRACE(c.name);
        const soap::Interface& iface = m_registry.interfaceNamed(c.name);
        EXPECT_EQ(iface.module, c.module);
        EXPECT_EQ(iface.operations.size(), c.operations);
        EXPECT_EQ(iface.xmlNamespace, c.xmlNamespace);
        EXPECT_EQ(iface.style, c.style);
        EXPECT_EQ(iface.binding, c.binding);
        EXPECT_EQ(iface.encoding, "utf-8");
        EXPECT_EQ(iface.operations.front().name, c.firstOperation);
        EXPECT_EQ(iface.operations.back().name, c.lastOperation);
        // The rule for building the action differs by service: namespace, interface and operation
        // for ICargas, namespace and operation alone for the SOAP interface of WSIntegracaoRavex,
        // and a "#" before the operation for ICep.
        EXPECT_EQ(iface.soapAction(c.sampleOperation), c.sampleAction);
    }
}

TEST_F(RegistrationTest, TransportOperationsAnswerInAnElementNamedAfterThem)
{
    EXPECT_EQ(m_registry.operation("ICTe", "BuscarCTes").returnElement, "BuscarCTesResult");
    for (const soap::Interface* iface : m_registry.interfaces()) {
        // Four interfaces carry this namespace: ICargas, ICTe, INFe and IMDFe.
        const bool transport = iface->xmlNamespace == kTempuri;
        for (const soap::Operation& op : iface->operations) {
            // Operations of the other interfaces must have no return element at all, so the suffix
            // rule cannot leak into them.
            EXPECT_EQ(op.returnElement, transport ? op.name + "Result" : "") << iface->name << "." << op.name;
            if (transport) {
                // Checked for every operation here, whereas the table holds just one sample per
                // interface.
                EXPECT_EQ(iface->soapAction(op.name), kTempuri + iface->name + "/" + op.name);
            }
        }
    }
}

TEST_F(RegistrationTest, HttpInterfacesOfferElevenSoapOperationsWithTextArgumentsOnly)
{
    const soap::Interface& soapInterface = m_registry.interfaceNamed("SiviraFullWebServiceSoap");
    for (const char* name : {"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"}) {
        SCOPED_TRACE(name);
        const soap::Interface& iface = m_registry.interfaceNamed(name);
        // A set drops repeated names, so its size of 11 at the end proves that the operations are
        // distinct and not merely eleven entries.
        std::set<std::string> names;
        for (const soap::Operation& op : iface.operations) {
            names.insert(op.name);
            // The HTTP variants must not offer anything that the SOAP interface lacks.
            EXPECT_NE(soapInterface.findOperation(op.name), nullptr) << op.name;
            // Without this an operation with no parameters would pass the type check below
            // unnoticed.
            ASSERT_FALSE(op.parameters.empty()) << op.name;
            for (const soap::Parameter& parameter : op.parameters)
                EXPECT_EQ(parameter.type, "string") << op.name << "(" << parameter.name << ")";
        }
        EXPECT_EQ(names.size(), 11u);
    }
}

TEST_F(RegistrationTest, RavexOperationsTakeTheAccountFirst)
{
    for (const char* name : {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet"}) {
        for (const soap::Operation& op : m_registry.interfaceNamed(name).operations) {
            // Stops the test before the two fixed positions are read from a list that is too
            // short.
            ASSERT_GE(op.parameters.size(), 2u) << op.name;
            EXPECT_EQ(op.parameters[0].name, "Login");
            EXPECT_EQ(op.parameters[1].name, "Senha");
        }
    }
    // An empty return type is how an operation without a result is registered.
    EXPECT_EQ(m_registry.operation("SiviraFullWebServiceSoap", "GravarLog").returnType, "");
}

TEST_F(RegistrationTest, MeatReaderTakesThreeTextsAndAnswersText)
{
    const soap::Operation& xml = m_registry.operation("LeitorCarnesWS", "xml");
    // The positions 0 to 2 are read next, so a different count has to end the test here. The first
    // argument bears the same name as the operation.
    ASSERT_EQ(xml.parameters.size(), 3u);
    EXPECT_EQ(xml.parameters[0].name, "xml");
    EXPECT_EQ(xml.parameters[1].name, "codigoEmpresa");
    EXPECT_EQ(xml.parameters[2].name, "senha");
    for (const soap::Parameter& parameter : xml.parameters)
        EXPECT_EQ(parameter.type, "string");
    EXPECT_EQ(xml.returnType, "string");
}

TEST_F(RegistrationTest, PostalCodeLookupsAnswerCepStructArrays)
{
    EXPECT_THAT(typeNames("WS_CEP"), UnorderedElementsAreArray({"CepStruct", "CepStructArray"}));

    const soap::DataType& cep = m_registry.dataType("WS_CEP", "CepStruct");
    std::vector<std::string> fields;
    // Collects the names in declaration order while checking that all of them are plain strings;
    // the same list serves as the expectation for the written elements further down.
    for (const soap::Field& field : cep.fields) {
        fields.push_back(field.name);
        EXPECT_EQ(field.kind, FieldKind::String);
        EXPECT_EQ(field.type, "string");
    }
    EXPECT_THAT(fields, ElementsAre("cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"));
    // Nothing has been set on this object, yet all six elements are written, in declaration order.
    // The answer type of WSIntegracaoRavex behaves differently for its message.
    EXPECT_EQ(soap::Object(cep).writtenElements(), fields);

    const soap::DataType& array = m_registry.dataType("WS_CEP", "CepStructArray");
    EXPECT_EQ(array.kind, soap::TypeKind::Array);
    // The array refers to its item type by name, and that name is registered in the same module.
    EXPECT_EQ(array.itemType, "CepStruct");

    const soap::Operation& byCep = m_registry.operation("ICep", "ConsultaCep");
    const soap::Operation& byAddress = m_registry.operation("ICep", "ConsultaEndereco");
    EXPECT_EQ(byCep.returnType, "CepStructArray");
    EXPECT_EQ(byAddress.returnType, "CepStructArray");
    std::vector<std::string> arguments;
    for (const soap::Parameter& parameter : byAddress.parameters)
        arguments.push_back(parameter.name);
    // ElementsAre fixes the order of the arguments as well as their names, so moving one in the
    // registration fails here.
    EXPECT_THAT(arguments,
                ElementsAre("pHashAut", "endereco", "bairro", "nome_munic", "uf", "limit", "pInfo"));
    EXPECT_EQ(byCep.parameters.size(), 3u);
}

TEST_F(RegistrationTest, RegistersOnlyTheEnvelopePageAnswerAndArrayTypes)
{
    // Three payload types, each in two forms, with and without a trailing 2. Four of the modules
    // share these six names.
    const std::vector<std::string> envelopes = {"RetornoOfboolean2", "RetornoOfboolean", "RetornoOfstring2",
                                                "RetornoOfstring",   "RetornoOfint2",    "RetornoOfint"};
    // The parameter is taken by value, so the six envelope names are appended to a copy and the
    // shared list stays as it is. For WSCTe the five extra names give eleven in all.
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), envelopes.begin(), envelopes.end());
        return extra;
    };
    // The comparison is exact apart from order, so a further type registered for the module fails
    // the test just as a missing one does.
    EXPECT_THAT(typeNames("WSCargas"), UnorderedElementsAreArray(with({"ArrayOfProtocolos"})));
    EXPECT_THAT(typeNames("WSCTe"),
                UnorderedElementsAreArray(with(
                    {"RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU",
                     "PaginacaoOfCTepIzbOyUQ51p1vPsU2", "PaginacaoOfCTepIzbOyUQ51p1vPsU", "ArrayOfCTe"})));
    EXPECT_THAT(typeNames("WSNFe"), UnorderedElementsAreArray(with({"ArrayOfNotaFiscal"})));
    EXPECT_THAT(typeNames("WSMDFe"), UnorderedElementsAreArray(envelopes));
    // Here the order counts too: Retorno has to be listed before Retorno2.
    EXPECT_THAT(typeNames("WSIntegracaoRavex"), ElementsAre("Retorno", "Retorno2"));
    EXPECT_TRUE(typeNames("WSIntegracaoSafeTrace").empty());
}

TEST_F(RegistrationTest, EnvelopesCarryStatusMessageCodeDateAndPayload)
{
    // The envelopes differ only in the kind of their last field, Objeto, so that is what varies
    // from row to row.
    const std::pair<const char*, FieldKind> payloads[] = {
        {"RetornoOfboolean2", FieldKind::Boolean},
        {"RetornoOfstring2", FieldKind::String},
        {"RetornoOfint2", FieldKind::Integer},
        {"RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2", FieldKind::Object}};
    for (const auto& [name, payload] : payloads) {
        SCOPED_TRACE(name);
        const soap::DataType& envelope = m_registry.dataType("WSCTe", name);
        std::vector<std::string> fields;
        for (const soap::Field& field : envelope.fields) {
            fields.push_back(field.name);
            // All five fields are optional, in every envelope listed above.
            EXPECT_TRUE(field.optional) << field.name;
        }
        EXPECT_THAT(fields, ElementsAre("Status", "Mensagem", "CodigoMensagem", "DataRetorno", "Objeto"));
        EXPECT_EQ(envelope.field("Status").kind, FieldKind::Boolean);
        EXPECT_EQ(envelope.field("CodigoMensagem").kind, FieldKind::Integer);
        EXPECT_EQ(envelope.field("Objeto").kind, payload);
        EXPECT_EQ(envelope.xmlNamespace, kDataContract + "Dominio.ObjetosDeValor.WebService");

        const std::string name2 = name;
        // Cutting the last character leads from the type to its element: RetornoOfint2 becomes
        // RetornoOfint. The element derives from the type and uses the same XML name, so the
        // trailing 2 tells them apart in the registry only.
        const soap::DataType& element = m_registry.dataType("WSCTe", name2.substr(0, name2.size() - 1));
        EXPECT_EQ(element.baseType, name);
        EXPECT_EQ(element.xmlName, envelope.xmlName);
    }
    // The page envelope has an object as payload, so the kind alone is not enough and the name of
    // the page type is checked as well.
    EXPECT_EQ(m_registry.dataType("WSCTe", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2").field("Objeto").type,
              "PaginacaoOfCTepIzbOyUQ51p1vPsU2");
}

TEST_F(RegistrationTest, PagesHoldItemsAndTotalAndArraysNameTheirItems)
{
    const soap::DataType& page = m_registry.dataType("WSCTe", "PaginacaoOfCTepIzbOyUQ51p1vPsU2");
    EXPECT_EQ(page.field("Itens").kind, FieldKind::Array);
    // The page names its array without the trailing 2, while the page type itself has one.
    EXPECT_EQ(page.field("Itens").type, "ArrayOfCTe");
    EXPECT_EQ(page.field("NumeroTotalDeRegistro").kind, FieldKind::Integer);

    // Module, array type, name of the item element, and the part of the namespace that follows the
    // common prefix.
    const std::tuple<const char*, const char*, const char*, std::string> arrays[] = {
        {"WSCTe", "ArrayOfCTe", "CTe", "Dominio.ObjetosDeValor.WebService.CTe"},
        {"WSNFe", "ArrayOfNotaFiscal", "NotaFiscal", "Dominio.ObjetosDeValor.Embarcador.NFe"},
        {"WSCargas", "ArrayOfProtocolos", "Protocolos", "Dominio.ObjetosDeValor.Embarcador.Carga"}};
    for (const auto& [module, name, itemName, path] : arrays) {
        const soap::DataType& array = m_registry.dataType(module, name);
        EXPECT_EQ(array.kind, soap::TypeKind::Array);
        EXPECT_EQ(array.itemName, itemName);
        // Element name and type name differ: the items of ArrayOfCTe are written as CTe but have
        // the type CTe2. That type is not among those registered for WSCTe, so the reference is by
        // name only.
        EXPECT_EQ(array.itemType, std::string(itemName) + "2");
        EXPECT_EQ(array.xmlNamespace, kDataContract + path);
    }
}

TEST_F(RegistrationTest, RavexAnswerWritesMessageOnlyOnceSet)
{
    const soap::DataType& retorno2 = m_registry.dataType("WSIntegracaoRavex", "Retorno2");
    const soap::DataType& retorno = m_registry.dataType("WSIntegracaoRavex", "Retorno");
    EXPECT_EQ(retorno2.xmlName, "Retorno");
    EXPECT_EQ(retorno.baseType, "Retorno2");

    // The object is built from the derived type Retorno, while its XML name comes from the pair
    // checked above.
    soap::Object answer(retorno);
    // Identificador is written although it was never set, whereas Mensagem stays out until it has
    // a value.
    EXPECT_THAT(answer.writtenElements(), ElementsAre("Identificador"));
    answer.set("Mensagem", std::string("Viagem importada"));
    // Mensagem comes first although it was the one set later, so the output follows the declared
    // order and not the order of the calls.
    EXPECT_THAT(answer.writtenElements(), ElementsAre("Mensagem", "Identificador"));
}

TEST_F(RegistrationTest, SecondCallRegistersNothingNew)
{
    // The fixture has already registered everything once, so these counts describe a full registry
    // and the call below is the second one.
    const std::size_t interfaces = m_registry.interfaces().size();
    const std::size_t types = m_registry.dataTypes().size();
    services::registerAll(m_registry);
    EXPECT_EQ(m_registry.interfaces().size(), interfaces);
    EXPECT_EQ(m_registry.dataTypes().size(), types);
}

TEST(GlobalRegistrationTest, StartUpCallFillsTheProcessRegistry)
{
    // Called without an argument, registerAll fills the global registry. That registry outlives
    // the test, so the result must be the same however often the start-up call has run in this
    // process.
    services::registerAll();
    services::registerAll();
    EXPECT_EQ(Registry::global().operation("ICTe", "BuscarCTes").returnElement, "BuscarCTesResult");
    // Still nine interfaces after two calls, not eighteen.
    EXPECT_EQ(Registry::global().interfaces().size(), std::size(kInterfaces));
}

} // namespace
