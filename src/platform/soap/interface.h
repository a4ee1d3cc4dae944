#pragma once

#include "platform/soap/operation.h"

#include <optional>
#include <string>
#include <vector>

namespace soap {

// How the SOAP body is laid out; Default leaves it to the client layer.
enum class Style { Default, Document };

// How a call travels: a SOAP envelope, or plain HTTP GET/POST with every argument as text.
enum class Binding { Soap, HttpGet, HttpPost };

// A remotable interface as registered: where its operations live and how they are called.
struct Interface
{
    std::string name;
    std::string module;
    std::string xmlNamespace;
    // An operation's SOAP action is this prefix followed by the operation's name;
    // no prefix means the interface sends no SOAP action.
    std::optional<std::string> soapActionPrefix;
    Style style = Style::Default;
    Binding binding = Binding::Soap;
    std::string encoding = "utf-8";
    std::vector<Operation> operations;

    const Operation* findOperation(const std::string& operationName) const;
    // Throws RegistryError when the interface has no such operation.
    const Operation& operation(const std::string& operationName) const;
    // The SOAP action sent with an operation, if the interface sends one.
    std::optional<std::string> soapAction(const std::string& operationName) const;
};

} // namespace soap
