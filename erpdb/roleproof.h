#pragma once

#include <string>

namespace erpdb {

// The role password never travels: the server keeps SHA-256(salt ":" password) and asks,
// on each activation, for HMAC-SHA-256 of a one-time challenge keyed by that digest.

// A random salt, 32 hex digits.
std::string newRoleSalt();
// SHA-256(salt ":" password) in lower-case hex: what the server keeps.
std::string roleDigest(const std::string& salt, const std::string& password);
// The answer to challenge, in lower-case hex.
std::string roleAnswer(const std::string& salt, const std::string& challenge, const std::string& password);

} // namespace erpdb
