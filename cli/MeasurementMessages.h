#pragma once

#include "measurement/MeasurementEvents.h"

#include <cstdio>

namespace lumitra::cli {

// What a measurement says on a terminal where the app would show a pop-up:
// why START did nothing, the countdown's instruction, why it ended without
// a result; and, where the app's status line says it, each new finger check.
// "Title: text" lines; other events say nothing.
void sayOnTerminal(std::FILE* stream, const measurement::MeasurementEvent& event);
// One line a second while the countdown runs: "  2 ...".
void sayCountdown(std::FILE* stream, int secondsLeft);

} // namespace lumitra::cli
