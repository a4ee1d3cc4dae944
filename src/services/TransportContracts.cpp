/*
 * Builds SOAP descriptions as plain values: interfaces, return envelopes and array types. An
 * envelope puts a payload field behind common status fields and leaves the making of its two types
 * to classAndElement; scalarEnvelopes does this for the simple payloads. Nothing is registered
 * here, so callers must pass the results on.
 */
#include "services/TransportContracts.h"

#include "services/ElementPair.h"

#include <iterator>

namespace services::detail {

using soap::DataType;
using soap::Field;
using soap::FieldKind;

const char* const kToolkitNamespace = "http://tempuri.org/";
const char* const kWebServicePath = "Dominio.ObjetosDeValor.WebService";

namespace {

const char* const kDataContractPrefix = "http://schemas.datacontract.org/2004/07/";

} // namespace

std::string dataContractNamespace(const std::string& path)
{
    return kDataContractPrefix + path;
}

soap::Interface transportInterface(const std::string& name, const std::vector<std::string>& operations)
{
    soap::Interface iface;
    iface.name = name;
    iface.xmlNamespace = kToolkitNamespace;
    // The namespace already ends in a slash, so the name follows it directly.
    iface.soapActionPrefix = std::string(kToolkitNamespace) + name + "/";
    iface.style = soap::Style::Document;
    iface.binding = soap::Binding::Soap;
    iface.operations.reserve(operations.size());
    // An operation named Foo gets FooResult as its result name.
    for (const std::string& op : operations)
        iface.operations.push_back(soap::Operation{op, op + "Result", {}, {}});
    return iface;
}

std::vector<DataType> envelope(const std::string& payload, const Field& objeto)
{
    // For payload "string" this yields the class RetornoOfstring2 and the element RetornoOfstring,
    // with objeto as the last field.
    return classAndElement("RetornoOf" + payload + "2", dataContractNamespace(kWebServicePath),
                           {Field::scalar("Status", FieldKind::Boolean, true),
                            Field::scalar("Mensagem", FieldKind::String, true),
                            Field::scalar("CodigoMensagem", FieldKind::Integer, true),
                            Field::scalar("DataRetorno", FieldKind::String, true), objeto});
}

std::vector<DataType> scalarEnvelopes()
{
    std::vector<DataType> types;
    const std::pair<const char*, FieldKind> payloads[] = {
        {"boolean", FieldKind::Boolean}, {"string", FieldKind::String}, {"int", FieldKind::Integer}};
    for (const auto& [payload, kind] : payloads) {
        auto pair = envelope(payload, Field::scalar("Objeto", kind, true));
        // Three payloads with two types each give six entries, each class ahead of its element.
        types.insert(types.end(), std::make_move_iterator(pair.begin()), std::make_move_iterator(pair.end()));
    }
    return types;
}

DataType pairArray(const std::string& itemElement, const std::string& xmlNamespace)
{
    DataType array;
    array.name = "ArrayOf" + itemElement;
    array.xmlName = array.name;
    array.xmlNamespace = xmlNamespace;
    array.kind = soap::TypeKind::Array;
    // For item Foo, ArrayOfFoo holds the class Foo2 but writes each entry as Foo, matching the
    // names classAndElement produces.
    array.itemType = itemElement + "2";
    array.itemName = itemElement;
    return array;
}

} // namespace services::detail
