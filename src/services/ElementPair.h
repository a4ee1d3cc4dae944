#pragma once

#include "platform/soap/datatype.h"

#include <string>
#include <vector>

namespace services::detail {

// A class named with a trailing 2 and the element type derived from it, both with the
// given elements and both written under the name without the 2.
std::vector<soap::DataType> classAndElement(const std::string& className, const std::string& xmlNamespace,
                                            const std::vector<soap::Field>& fields);

} // namespace services::detail
