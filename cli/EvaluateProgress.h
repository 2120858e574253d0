#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace lumitra::cli {

// A progress bar on standard error while it is a terminal; nothing otherwise.
class EvaluateProgress {
public:
    explicit EvaluateProgress(std::string label);
    std::function<void(std::size_t done, std::size_t total)> callback();
    void setLabel(std::string label) { label_ = std::move(label); }
    // Clears the bar's line.
    void finish();

private:
    void draw(std::size_t done, std::size_t total);

    std::string label_;
    bool terminal_;
    bool drawn_ = false;
};

} // namespace lumitra::cli
