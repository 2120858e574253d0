/*
 * Routes ordinary terminal output through a custom stdio stream whose callback wipes the status
 * line, forwards the bytes to the terminal and redraws the remembered text after a newline. If
 * that stream cannot be made, writers get the bare terminal instead. The stream holds the object's
 * own address, so the object must stay put while it is open.
 */
#include "cli/LiveLine.h"

#include <cstdio>

namespace lumitra::cli {

LiveLine::LiveLine(std::FILE* terminal) : terminal_(terminal)
{
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
        return static_cast<ssize_t>(write(cookie, data, size));
    };
    stream_ = fopencookie(this, "w", functions);
    if (stream_)
        std::setvbuf(stream_, nullptr, _IOLBF, 0);
    else
        stream_ = terminal_;
}

LiveLine::~LiveLine()
{
    if (stream_ && stream_ != terminal_)
        std::fclose(stream_);
}

void LiveLine::draw(const std::string& text)
{
    text_ = text;
    // Only the text is kept here; write() draws it once the unfinished message gets its newline.
    if (midLine_)
        return;
    std::fprintf(terminal_, "\r%s\033[K", text_.c_str());
    std::fflush(terminal_);
    shown_ = true;
}

void LiveLine::clear()
{
    if (!shown_)
        return;
    std::fputs("\r\033[K", terminal_);
    std::fflush(terminal_);
    shown_ = false;
}

void LiveLine::finish()
{
    if (stream_ != terminal_)
        std::fflush(stream_);
    if (shown_)
        std::fputs("\n", terminal_);
    std::fflush(terminal_);
    shown_ = false;
    text_.clear();
}

long LiveLine::write(void* cookie, const char* data, unsigned long size)
{
    auto& line = *static_cast<LiveLine*>(cookie);
    if (size == 0)
        return 0;
    line.clear();
    std::fwrite(data, 1, size, line.terminal_);
    line.midLine_ = data[size - 1] != '\n';
    if (!line.midLine_ && !line.text_.empty())
        line.draw(line.text_);
    std::fflush(line.terminal_);
    return static_cast<long>(size);
}

} // namespace lumitra::cli
