#include "app/shared/ScreenRegistry.h"

#include <map>

namespace lumitra {
namespace {

// Filled while the program starts, by the screens' registrations; read-only after.
std::map<QString, ScreenRegistry::Factory>& factories()
{
    static std::map<QString, ScreenRegistry::Factory> registered;
    return registered;
}

} // namespace

void ScreenRegistry::add(const QString& identifier, Factory factory) { factories()[identifier] = std::move(factory); }
bool ScreenRegistry::contains(const QString& identifier) { return factories().count(identifier) != 0; }

std::vector<QString> ScreenRegistry::identifiers()
{
    std::vector<QString> names;
    for (const auto& [name, factory] : factories())
        names.push_back(name);
    return names;
}

platform::ui::ScreenController* ScreenRegistry::instantiate(const QString& identifier, AppContext& context)
{
    const auto found = factories().find(identifier);
    if (found == factories().end() || !found->second)
        return nullptr;
    return found->second(context);
}

platform::ui::ScreenFactory ScreenRegistry::factoryFor(AppContext& context)
{
    return [&context](const QString& identifier) { return instantiate(identifier, context); };
}

ScreenRegistration::ScreenRegistration(const QString& identifier, ScreenRegistry::Factory factory)
{
    ScreenRegistry::add(identifier, std::move(factory));
}

} // namespace lumitra
