#pragma once

#include <string>

namespace lumitra::cli {

struct DrawModule;
struct MediaModule;

// FFmpeg and Qt are in modules beside the program (in the build tree) or in
// its library folder (installed), opened the first time a command needs
// one, so that the commands that neither decode nor draw never load them.
// None when the module cannot be opened, with the problem naming it.
const MediaModule* mediaModule(std::string& problem);
const DrawModule* drawModule(std::string& problem);

// Says on standard error that a module cannot be opened; gives the exit code.
int moduleMissing(const char* command, const std::string& problem);

} // namespace lumitra::cli
