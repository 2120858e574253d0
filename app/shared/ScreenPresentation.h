#pragma once

#include <QString>

namespace lumitra::platform::ui {
class ScreenController;
} // namespace lumitra::platform::ui

namespace lumitra::app {


// How the information screens open and close one another, on the
// navigator of the screen they start from.
namespace ScreenPresentation {

// The layout's screen of that name, loaded, on `from`'s navigator; null
// when `from` has none or there is no such screen.
platform::ui::ScreenController* instantiate(platform::ui::ScreenController& from, const char* identifier);
void presentModally(platform::ui::ScreenController& from, const char* identifier);
void push(platform::ui::ScreenController& from, const char* identifier);
// Dismisses a modally presented screen, pops a pushed one.
void close(platform::ui::ScreenController& screen);

} // namespace ScreenPresentation
} // namespace lumitra::app
