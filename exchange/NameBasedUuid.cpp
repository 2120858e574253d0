/*
 * Makes a version 5 UUID by hashing the sixteen namespace bytes and then the name, and writing the
 * first sixteen of the digest's twenty bytes as hex with the version and variant bits set.
 */
#include "exchange/NameBasedUuid.h"

#include "exchange/Sha1.h"

namespace lumitra::exchange {

NameBasedUuid::NameBasedUuid(const UuidBytes& nameSpace) { sha1_.add(nameSpace.data(), nameSpace.size()); }

std::string NameBasedUuid::finish()
{
    auto digest = sha1_.finish();
    digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0F) | 0x50); // version 5
    digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

std::string nameBasedUuid(const UuidBytes& nameSpace, std::string_view name)
{
    NameBasedUuid uuid(nameSpace);
    uuid.add(name);
    return uuid.finish();
}

const UuidBytes& lumitraUuidNamespace()
{
    // A fixed random UUID; changing it would change every exported id.
    static const UuidBytes value = {0x6b, 0x2f, 0x41, 0x0e, 0x93, 0xd4, 0x4c, 0x58,
                                    0xa1, 0x7e, 0x35, 0xc9, 0x0b, 0x8d, 0x62, 0xf4};
    return value;
}

} // namespace lumitra::exchange
