#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumitra::cli {

// "1 record", "2 records": a count with its noun, singular for one. The
// plural is the singular with an "s" unless given ("entry", "entries").
std::string counted(std::size_t count, std::string_view singular, std::string_view plural = {});

} // namespace lumitra::cli
