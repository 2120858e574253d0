#pragma once

#include <string>

namespace lumitra::platform::foundation {

// Something that shows one line of text, such as the measurement screen's
// diagnostic label; the SpO2 estimator writes to it without knowing where
// the text ends up.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void setText(const std::string& text) = 0;
};

} // namespace lumitra::platform::foundation
