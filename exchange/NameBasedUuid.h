#pragma once

#include "exchange/Sha1.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumitra::exchange {

using UuidBytes = std::array<std::uint8_t, 16>;

// A name-based (version 5, SHA-1) UUID in its text form: the same name in
// the same namespace always gives the same UUID, which makes identifiers of
// exported records stable from one export to the next.
std::string nameBasedUuid(const UuidBytes& nameSpace, std::string_view name);

// The same UUID of a name given in pieces.
class NameBasedUuid {
public:
    explicit NameBasedUuid(const UuidBytes& nameSpace);
    void add(std::string_view piece) { sha1_.add(piece); }
    std::string finish(); // spent after it

private:
    Sha1 sha1_;
};

// Lumitra's own namespace for the UUIDs of exported resources.
const UuidBytes& lumitraUuidNamespace();

} // namespace lumitra::exchange
