#pragma once
#include "platform/foundation/Translation.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lumitra::platform::foundation {

// The user's words come from the message catalogue (gettext's, domain
// "lumitra") of the language the environment asks for: LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG. Without one they are the texts as written, English.
// Each program's main() calls this once, before it says anything. A language
// whose locale this machine has not generated is still honoured.
void useMessageCatalogue();

// Where the catalogues are: the installed ones beside the executable, else
// those this build compiled.
std::filesystem::path messageCatalogueDirectory();

// The language of the catalogue that speaks ("de"); empty for English.
std::string messageLanguage();

// A marked text in the user's language ("" stays "").
// (format_arg: the compiler checks a printf format through it.)
[[gnu::format_arg(1)]] const char* _(const char* text);
// Marks a text that a table keeps and _() translates where it is shown.
constexpr const char* N_(const char* text) { return text; }
// A text whose English is ambiguous, told apart by a context.
[[gnu::format_arg(2)]] const char* C_(const char* context, const char* text);
// The form for a count, by the language's plural rule (for a printf format).
[[gnu::format_arg(1)]] [[gnu::format_arg(2)]] const char* _n(const char* one, const char* many, unsigned long count);
// A count with its words, its %1 the count: counted(n, "%1 record", "%1 records").
std::string counted(unsigned long count, const char* one, const char* many);

// A pattern's %1, %2, ... (up to %9) replaced by the values, so that a
// translation can put them in its own order.
std::string withValues(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace lumitra::platform::foundation

namespace lumitra {
using platform::foundation::_;
using platform::foundation::_n;
using platform::foundation::C_;
using platform::foundation::counted;
using platform::foundation::N_;
using platform::foundation::withValues;
} // namespace lumitra
