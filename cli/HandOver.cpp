/*
 * Keeps the program's arguments and later replaces the process with the next program through
 * execv; rememberArguments() must run first for them to reach it, and only a failed start returns,
 * with errno's text.
 */
#include "cli/HandOver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace lumitra::cli {
namespace {

std::vector<char*>& remembered()
{
    static std::vector<char*> arguments;
    return arguments;
}

// Beside this program in the build tree, in libexec when installed.
std::filesystem::path nextProgram()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return LUMITRA_NEXT_PROGRAM_INSTALLED;
    const auto beside = self.parent_path() / LUMITRA_NEXT_PROGRAM;
    if (std::filesystem::exists(beside, error))
        return beside;
    return (self.parent_path() / LUMITRA_NEXT_PROGRAM_INSTALLED).lexically_normal();
}

} // namespace

// The range runs one past argc to take in argv's closing null, which execv needs.
void rememberArguments(int argc, char** argv) { remembered().assign(argv, argv + argc + 1); }

std::string handOverToNextProgram()
{
    const auto program = nextProgram();
    auto arguments = remembered();
    // Without remembered arguments the list is still null-terminated.
    if (arguments.empty())
        arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    return "cannot start " + program.string() + ": " + std::strerror(errno);
}

} // namespace lumitra::cli
