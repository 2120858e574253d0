/*
 * Maps screen names to the factories that make them, for a navigator to call.
 */
#include "app/shared/ScreenRegistry.h"

namespace lumitra::app {

// Adding a name again replaces its earlier factory.
void ScreenRegistry::add(const QString& identifier, Factory factory) { factories_[identifier] = std::move(factory); }
bool ScreenRegistry::contains(const QString& identifier) const { return factories_.count(identifier) != 0; }

std::vector<QString> ScreenRegistry::identifiers() const
{
    std::vector<QString> names;
    for (const auto& [name, factory] : factories_)
        names.push_back(name);
    return names;
}

platform::ui::ScreenController* ScreenRegistry::instantiate(const QString& identifier, lifecycle::AppContext& context) const
{
    const auto found = factories_.find(identifier);
    // An empty factory counts as none here, though contains() reports its name; calling it would
    // throw.
    if (found == factories_.end() || !found->second)
        return nullptr;
    return found->second(context);
}

platform::ui::ScreenFactory ScreenRegistry::factoryFor(lifecycle::AppContext& context) const
{
    // The registry is copied, so later additions don't reach this factory; the context is held by
    // reference and must outlive it.
    return [registry = *this, &context](const QString& identifier) { return registry.instantiate(identifier, context); };
}

} // namespace lumitra::app
