#pragma once

#include "platform/ui/Palette.h"

#include <cstdlib>
#include <string_view>

namespace lumitra::testing {

// The scheme this run of the tests draws in: `make screenshots` runs them
// once with LUMITRA_COLOUR_SCHEME=dark to draw every screen in both.
inline platform::ui::ColourScheme runColourScheme()
{
    const char* chosen = std::getenv("LUMITRA_COLOUR_SCHEME");
    return chosen && std::string_view(chosen) == "dark" ? platform::ui::ColourScheme::Dark : platform::ui::ColourScheme::Light;
}

inline const platform::ui::Palette& runPalette() { return platform::ui::Palette::of(runColourScheme()); }

} // namespace lumitra::testing
