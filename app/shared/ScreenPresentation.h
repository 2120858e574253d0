#pragma once

#include <QString>

namespace lumitra {

class ScreenController;

// How the information screens open and close one another, on the
// navigator of the screen they start from.
namespace ScreenPresentation {

// The layout's screen of that name, loaded, on `from`'s navigator; null
// when `from` has none or there is no such screen.
ScreenController* instantiate(ScreenController& from, const char* identifier);
void presentModally(ScreenController& from, const char* identifier);
void push(ScreenController& from, const char* identifier);
// Dismisses a modally presented screen, pops a pushed one.
void close(ScreenController& screen);

} // namespace ScreenPresentation
} // namespace lumitra
