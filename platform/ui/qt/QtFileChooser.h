#pragma once

#include "platform/ui/FileChooser.h"

#include <functional>

class QWidget;

namespace lumitra::platform::ui {

// The desktop's file dialogs, over the window in front (by default the one
// alerts go over).
class QtFileChooser final : public FileChooser {
public:
    explicit QtFileChooser(std::function<QWidget*()> frontWindow = {});
    std::optional<Choice> choose(const Request& request) override;

private:
    std::function<QWidget*()> frontWindow_;
};

} // namespace lumitra::platform::ui
