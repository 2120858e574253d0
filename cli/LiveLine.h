#pragma once

#include <cstdio>
#include <string>

namespace lumitra::cli {

// One status line kept at the bottom of a terminal and redrawn in place.
// Text written through stream() clears it first and redraws it after a
// complete line, so messages and questions are never drawn over.
class LiveLine {
public:
    explicit LiveLine(std::FILE* terminal);
    ~LiveLine();
    LiveLine(const LiveLine&) = delete;
    LiveLine& operator=(const LiveLine&) = delete;

    void draw(const std::string& text);
    // Takes the line off the screen, for output that cannot go through
    // stream() (a question on the terminal itself).
    void clear();
    // Leaves the last drawn line in place and moves below it.
    void finish();
    // A stream for everything else bound for the terminal.
    std::FILE* stream() const { return stream_; }

private:
    static long write(void* cookie, const char* data, unsigned long size);

    std::FILE* terminal_;
    std::FILE* stream_ = nullptr;
    std::string text_;
    bool shown_ = false;
    bool midLine_ = false; // a message without its newline yet
};

} // namespace lumitra::cli
