/*
 * Forks, sends the child's standard output into a pipe, and reads it to the end before collecting
 * the exit code.
 */
#include "support/ProcessRunner.h"

#include <sys/wait.h>
#include <unistd.h>

namespace lumitra::testing {

ProcessResult runProcess(const std::vector<std::string>& arguments)
{
    ProcessResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop its write end, or read would never report the end of the output.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    // Waiting comes after draining, since a child blocked on a full pipe could never exit. Death
    // by signal gives -1.
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace lumitra::testing
