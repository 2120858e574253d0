#pragma once

#include <string>

namespace lumitra::cli {

// `lumitra` is a ladder of programs, each linking more than the one before:
// the quick one (neither FFmpeg nor Qt), the one that decodes (FFmpeg), the
// one that also draws and films (Qt). A program hands what it cannot do to
// the next one, with the same arguments, in the same process, so a command
// loads only what it uses.
void rememberArguments(int argc, char** argv);

// Replaces this process by the next program; returns only when that cannot
// be started, with the problem.
std::string handOverToNextProgram();

} // namespace lumitra::cli
