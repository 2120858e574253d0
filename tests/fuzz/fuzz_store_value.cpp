// The byte form of stored values, as read back from a store file that may be damaged.
#include "FuzzSupport.h"

#include "platform/store/StoreValueCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumitra;
    std::string problem;
    const auto value = platform::store::StoreValueCodec::decode(fuzz::bytesOf(data, size), &problem);
    if (!value) {
        if (problem.empty())
            fuzz::fail("a refusal without a reason");
        return 0;
    }
    (void)platform::store::describe(*value);
    const std::string encoded = platform::store::StoreValueCodec::encode(*value);
    const auto again = platform::store::StoreValueCodec::decode(encoded);
    // compared as bytes: a not-a-number is never equal to itself
    if (!again || platform::store::StoreValueCodec::encode(*again) != encoded)
        fuzz::fail("a decoded value does not survive its own encoding");
    return 0;
}
