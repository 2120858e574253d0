#pragma once

#include "platform/store/StoreValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumitra::platform::store {

// The self-describing byte form in which the defaults store keeps a value:
// one tag byte names the kind, then the kind's payload (docs/storage.md).
namespace StoreValueCodec {

std::string encode(const StoreValue& value);

// nullopt when the bytes are not exactly one well-formed value; `problem`
// then says what is wrong.
std::optional<StoreValue> decode(std::string_view bytes, std::string* problem = nullptr);

} // namespace StoreValueCodec
} // namespace lumitra::platform::store
