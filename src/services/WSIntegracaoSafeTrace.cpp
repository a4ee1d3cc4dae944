/*
 * Registers a SOAP module with one interface and one operation, which takes three strings and
 * returns a string; the module declares no types of its own.
 */
#include "services/WSIntegracaoSafeTrace.h"

#include "platform/soap/registry.h"

#include <utility>

namespace services {

namespace {

const char* const kNamespace = "http://www.safetrace.com.br/";

} // namespace

void registerWSIntegracaoSafeTrace(soap::Registry& registry)
{
    if (registry.hasModule("WSIntegracaoSafeTrace"))
        return;
    soap::Interface reader;
    reader.name = "LeitorCarnesWS";
    reader.xmlNamespace = kNamespace;
    reader.style = soap::Style::Document;
    // The operation and its first parameter share the name xml, but they are independent entries.
    reader.operations.push_back(soap::Operation{
        "xml", {}, {{"xml", "string"}, {"codigoEmpresa", "string"}, {"senha", "string"}}, "string"});

    soap::ModuleRegistration registration;
    registration.module = "WSIntegracaoSafeTrace";
    registration.interfaces.push_back(std::move(reader));
    registry.addModule(std::move(registration));
}

} // namespace services
