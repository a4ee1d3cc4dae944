#pragma once

#include "platform/soap/datatype.h"
#include "platform/soap/interface.h"

#include <string>
#include <vector>

namespace services::detail {

// What the four transport-management interfaces share: the service toolkit's namespace,
// the SOAP action and return element rules, and the answer envelopes.

extern const char* const kToolkitNamespace;
// The type-namespace path of the envelopes and pages.
extern const char* const kWebServicePath;

// The data-contract namespace of one of the service's type-namespace paths.
std::string dataContractNamespace(const std::string& path);

// A document-style interface whose SOAP actions are namespace + name + "/" + operation and
// whose answers come in an element named after the operation plus "Result".
soap::Interface transportInterface(const std::string& name, const std::vector<std::string>& operations);

// The envelope class/element pair "RetornoOf" + payload + "2" carrying payload as Objeto.
std::vector<soap::DataType> envelope(const std::string& payload, const soap::Field& objeto);

// The boolean, string and integer envelopes every transport module answers with.
std::vector<soap::DataType> scalarEnvelopes();

// An array whose items are the class of a class/element pair, written under the element's
// name; it lives in the items' namespace.
soap::DataType pairArray(const std::string& itemElement, const std::string& xmlNamespace);

} // namespace services::detail
