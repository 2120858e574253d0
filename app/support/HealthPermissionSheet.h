#pragma once

#include "platform/ui/Palette.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace lumitra::app {

class ToggleSwitch;

// The health store's permission sheet: what Lumitra would like to write,
// one allow switch per kind of data, "Allow" and "Don't Allow". Like the
// phone's sheet, every switch starts off and "Allow" waits for one to be on.
class HealthPermissionSheet final : public QDialog {
    Q_OBJECT
public:
    explicit HealthPermissionSheet(const std::vector<std::string>& typeIdentifiers, const platform::ui::Palette& palette, QWidget* parent = nullptr);

    // One answer per type, or nullopt when the sheet was closed unanswered.
    std::optional<std::vector<bool>> answers() const { return answers_; }

    ToggleSwitch* toggle(size_t index) const { return toggles_.at(index); }
    QPushButton* allowButton() const { return allow_; }
    QPushButton* dontAllowButton() const { return dontAllow_; }
    QPushButton* turnAllOnButton() const { return allOn_; }

private:
    const platform::ui::Palette& palette_;
    bool allOn() const;
    void updateAllowButton();

    std::vector<ToggleSwitch*> toggles_;
    QPushButton* allow_ = nullptr;
    QPushButton* dontAllow_ = nullptr;
    QPushButton* allOn_ = nullptr;
    std::optional<std::vector<bool>> answers_;
};

} // namespace lumitra::app
