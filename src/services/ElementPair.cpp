/*
 * Derives two SOAP types from one class name. The name must end in its one-character suffix, which
 * is cut without a check: RetornoOfstring2 gives RetornoOfstring.
 */
#include "services/ElementPair.h"

namespace services::detail {

std::vector<soap::DataType> classAndElement(const std::string& className, const std::string& xmlNamespace,
                                            const std::vector<soap::Field>& fields)
{
    const std::string elementName = className.substr(0, className.size() - 1);
    soap::DataType cls;
    cls.name = className;
    cls.xmlName = elementName;
    cls.xmlNamespace = xmlNamespace;
    cls.fields = fields;

    // Copied once the fields are set, so both types share them.
    soap::DataType element = cls;
    element.name = elementName;
    element.baseType = className;
    return {cls, element};
}

} // namespace services::detail
