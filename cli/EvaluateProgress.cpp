/*
 * Draws a one-line progress bar on standard error, redrawing it in place, and wipes it in
 * finish(); drawn_ makes finish() write nothing when no bar is showing.
 */
#include "cli/EvaluateProgress.h"

#include <cstdio>
#include <unistd.h>

namespace lumitra::cli {

EvaluateProgress::EvaluateProgress(std::string label) : label_(std::move(label)), terminal_(isatty(STDERR_FILENO)) {}

std::function<void(std::size_t, std::size_t)> EvaluateProgress::callback()
{
    // The callable captures this, so the object must outlive it.
    return [this](std::size_t done, std::size_t total) { draw(done, total); };
}

void EvaluateProgress::draw(std::size_t done, std::size_t total)
{
    if (!terminal_ || total == 0)
        return;
    constexpr std::size_t kWidth = 30;
    // Integer division rounds down: 7 of 20 fills 10 of 30 cells.
    const std::size_t filled = done * kWidth / total;
    std::string bar(filled, '#');
    bar.append(kWidth - filled, '.');
    std::fprintf(stderr, "\r%s [%s] %zu/%zu", label_.c_str(), bar.c_str(), done, total);
    std::fflush(stderr);
    drawn_ = true;
}

void EvaluateProgress::finish()
{
    if (!drawn_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

} // namespace lumitra::cli
