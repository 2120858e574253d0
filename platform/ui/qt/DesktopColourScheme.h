#pragma once

#include "platform/ui/ColourSchemeInUse.h"

#include <optional>
#include <string_view>

namespace lumitra::platform::ui {

// "light", "dark" or "auto" (nullopt: follow the desktop); false for
// anything else.
bool parseColourSchemeChoice(std::string_view text, std::optional<ColourScheme>& choice);

// The desktop's light or dark preference: GTK_THEME's ":dark", the desktop
// portal's appearance setting, the platform theme's window colour, or
// GNOME's colour-scheme setting.
ColourScheme desktopColourScheme();

// Makes the scheme the one `colours` tells and gives its palette to the
// widgets as their default colours. Call it before the screens are made:
// they take their colours when built.
void useColourScheme(ColourSchemeInUse& colours, ColourScheme scheme);

} // namespace lumitra::platform::ui
