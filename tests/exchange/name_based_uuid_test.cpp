#include "exchange/NameBasedUuid.h"

#include <gtest/gtest.h>

namespace lumitra::exchange {
namespace {

TEST(NameBasedUuidTest, MatchesTheVersion5UuidsOfRfc4122)
{
    const UuidBytes dns = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                           0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
    // Python: uuid.uuid5(uuid.NAMESPACE_DNS, name)
    EXPECT_EQ(nameBasedUuid(dns, "python.org"), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
    // With an empty name the hash covers the 16 namespace bytes alone.
    EXPECT_EQ(nameBasedUuid(dns, ""), "4ebd0208-8328-5d69-8c44-ec50939c0967");
    // Longer than one SHA-1 block.
    EXPECT_EQ(nameBasedUuid(dns, std::string(100, 'a')), "56596f37-716c-57a9-a735-2561f8608390");
}

// Names given in pieces, across SHA-1's 64-byte blocks, give the same UUID.
TEST(NameBasedUuidTest, ANameInPiecesGivesTheSameUuid)
{
    const std::string name = std::string(63, 'a') + std::string(70, 'b') + "c";
    for (const size_t piece : {1u, 7u, 55u, 56u, 64u, 200u}) {
        SCOPED_TRACE(piece);
        NameBasedUuid uuid(lumitraUuidNamespace());
        for (size_t at = 0; at < name.size(); at += piece)
            uuid.add(std::string_view(name).substr(at, piece));
        EXPECT_EQ(uuid.finish(), nameBasedUuid(lumitraUuidNamespace(), name));
    }
}

} // namespace
} // namespace lumitra::exchange
