/*
 * Registers a postal-code lookup interface with the struct and array its two lookups return. A
 * lookup operation lists its argument names in order and names the array as its result, and the
 * array in turn names the struct as its item. The interface's namespace and SOAP actions are
 * derived from the module and interface names, so changing either constant changes both.
 */
#include "services/WS_CEP.h"

#include "platform/soap/registry.h"

#include <string>
#include <utility>
#include <vector>

namespace services {

namespace {

// The server names its interfaces "urn:" + its source module + "-" + the interface.
const char* const kServerModule = "CepIntf";
// Serves as the interface's name and as the tail of its namespace, urn:CepIntf-ICep.
const char* const kInterface = "ICep";

// These are registered by name alone, with neither parameters nor a return type.
const char* const kDataProviderOperations[] = {
    "AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames",
    "AS_GetParams",    "AS_RowRequest", "AS_Execute",
};

// The arguments' types are the server's business; only their names and order are fixed here.
soap::Operation lookup(const char* name, const std::vector<const char*>& arguments)
{
    soap::Operation op;
    op.name = name;
    for (const char* argument : arguments)
        op.parameters.push_back(soap::Parameter{argument, {}});
    op.returnType = "CepStructArray";
    return op;
}

std::vector<soap::DataType> types(const std::string& xmlNamespace)
{
    soap::DataType cep;
    cep.name = "CepStruct";
    cep.xmlNamespace = xmlNamespace;
    for (const char* field : {"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"})
        cep.fields.push_back(soap::Field::scalar(field, soap::FieldKind::String, false));

    soap::DataType array;
    array.name = "CepStructArray";
    array.xmlNamespace = xmlNamespace;
    array.kind = soap::TypeKind::Array;
    // The item type is found by name, so this must equal the name of the struct above.
    array.itemType = "CepStruct";
    return {cep, array};
}

} // namespace

void registerWS_CEP(soap::Registry& registry)
{
    if (registry.hasModule("WS_CEP"))
        return;
    const std::string urn = std::string("urn:") + kServerModule + "-" + kInterface;

    soap::Interface cep;
    cep.name = kInterface;
    cep.xmlNamespace = urn;
    // The # parts the interface from the operation, so actions begin with urn:CepIntf-ICep#.
    cep.soapActionPrefix = urn + "#";
    cep.style = soap::Style::Default;
    cep.operations.push_back(lookup("ConsultaCep", {"pHashAut", "cep", "pInfo"}));
    cep.operations.push_back(
        lookup("ConsultaEndereco", {"pHashAut", "endereco", "bairro", "nome_munic", "uf", "limit", "pInfo"}));
    for (const char* name : kDataProviderOperations)
        cep.operations.push_back(soap::Operation{name, {}, {}, {}});

    soap::ModuleRegistration registration;
    registration.module = "WS_CEP";
    registration.interfaces.push_back(std::move(cep));
    // The types take the shorter namespace urn:CepIntf, without the interface part.
    registration.types = types(std::string("urn:") + kServerModule);
    registry.addModule(std::move(registration));
}

} // namespace services
