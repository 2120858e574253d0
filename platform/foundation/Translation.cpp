#include "platform/foundation/Translation.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>
#include <unicode/locid.h>
#include <system_error>

namespace lumitra::platform::foundation {
namespace {

constexpr const char* kDomain = "lumitra";

bool isPlainLocale(const char* name) { return !name || !*name || !std::strcmp(name, "C") || !std::strcmp(name, "POSIX"); }

// The locale the environment asks for messages, by POSIX's order.
const char* askedMessagesLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return nullptr;
}

bool isDirectory(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

} // namespace

std::filesystem::path messageCatalogueDirectory()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        if (auto installed = executable.parent_path().parent_path() / "share" / "locale"; isDirectory(installed))
            return installed;
    return LUMITRA_BUILD_LOCALE;
}

void useMessageCatalogue()
{
    // Only the messages follow the environment here: numbers stay as the
    // programs print them (ICU formats what the user reads as a number).
    // ICU takes its default locale from LC_MESSAGES when first asked, so it is
    // asked now, before the fallback below makes LC_MESSAGES "C.UTF-8" and
    // dates would turn English.
    icu::Locale::getDefault();
    if (!std::setlocale(LC_MESSAGES, "")) {
        // The asked locale is not generated on this machine; gettext would
        // fall back to English. The catalogue is chosen by the language
        // instead, which gettext takes from LANGUAGE under a non-C locale.
        const char* asked = askedMessagesLocale();
        if (!isPlainLocale(asked) && std::setlocale(LC_MESSAGES, "C.UTF-8")) {
            const char* language = std::getenv("LANGUAGE");
            if (!language || !*language)
                setenv("LANGUAGE", std::string(asked).substr(0, std::string(asked).find_first_of(".@")).c_str(), 1);
        }
    }
    bindtextdomain(kDomain, messageCatalogueDirectory().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
}

std::string messageLanguage()
{
    // The catalogue's header, its translation of "", names its language.
    const std::string header = dgettext(kDomain, "");
    const auto at = header.find("Language: ");
    if (at == std::string::npos)
        return {};
    const auto start = at + std::strlen("Language: ");
    return header.substr(start, header.find('\n', start) - start);
}

const char* _(const char* text)
{
    return text && *text ? dgettext(kDomain, text) : text;
}

const char* C_(const char* context, const char* text)
{
    // gettext's pgettext: the context and the text joined by EOT.
    const std::string key = std::string(context) + '\004' + text;
    const char* translated = dgettext(kDomain, key.c_str());
    return translated == key.c_str() ? text : translated;
}

const char* _n(const char* one, const char* many, unsigned long count)
{
    return dngettext(kDomain, one, many, count);
}

std::string counted(unsigned long count, const char* one, const char* many)
{
    return withValues(_n(one, many, count), {std::to_string(count)});
}

std::string withValues(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < values.size()) {
            text.append(values.begin()[next - '1']);
            ++i;
        } else {
            text.push_back(pattern[i]);
        }
    }
    return text;
}

} // namespace lumitra::platform::foundation
