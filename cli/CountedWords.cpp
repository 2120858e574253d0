/*
 * Joins a number and its noun; zero takes the plural, so 0 and "record" give "0 records".
 */
#include "cli/CountedWords.h"

namespace lumitra::cli {

std::string counted(std::size_t count, std::string_view singular, std::string_view plural)
{
    std::string text = std::to_string(count) + " ";
    if (count == 1)
        return text.append(singular);
    return plural.empty() ? text.append(singular).append("s") : text.append(plural);
}

} // namespace lumitra::cli
