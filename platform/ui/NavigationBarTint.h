#pragma once

#include <optional>

namespace lumitra {

enum class TintColor { White };

// The tint of navigation bars shown from now on; the app implements it.
// nullopt is the system's default colours.
class NavigationBarTint {
public:
    virtual ~NavigationBarTint() = default;
    virtual void setTintColor(std::optional<TintColor> colour) = 0;
};

} // namespace lumitra
