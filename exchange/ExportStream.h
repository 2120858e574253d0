#pragma once

#include <string>
#include <string_view>

namespace lumitra::exchange {

// Where an export writes its text, piece by piece as it is made: a file,
// standard output, or a string for a mail's attachment.
class ExportStream {
public:
    virtual ~ExportStream() = default;
    // False once anything failed; what follows is not written.
    virtual bool write(std::string_view piece) = 0;
};

// An export kept in memory, for what must hold it whole anyway.
class StringExportStream final : public ExportStream {
public:
    bool write(std::string_view piece) override
    {
        text_ += piece;
        return true;
    }
    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

} // namespace lumitra::exchange
