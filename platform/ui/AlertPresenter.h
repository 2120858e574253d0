#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumitra::platform::ui {

// Each with a sign and a colour of its own: Notice is a success.
enum class PopupKind { Warning, Info, Error, Notice, Edit, Waiting };

// The look every styled pop-up shares, in the brand colour of the palette
// it is drawn in; presenters map the kinds to their own animations and
// backgrounds.
struct PopupStyle {
    bool whiteIconTint = true;
    int showAnimationKind = 2;
    int hideAnimationKind = 1;
    int backgroundKind = 1;
};

PopupStyle commonPopupStyle();

struct PopupButton {
    std::string title;
    std::function<void()> action;
    // Edit pop-ups: the button is enabled only while this accepts the text.
    std::function<bool(const std::string&)> validation;
    // Checked when the button is tapped: false skips the action, keeps the
    // pop-up open and puts the focus back into its text field.
    std::function<bool(const std::string&)> validateOnTap = nullptr;
};

// Everything a styled pop-up shows and does.
struct PopupRequest {
    PopupKind kind = PopupKind::Info;
    std::string title;
    std::string subtitle;
    std::string closeButtonTitle;          // empty: no close button
    double durationSeconds = 0.0;          // 0: no time limit
    bool closeOnTapOutside = false;
    std::vector<PopupButton> buttons;      // extra buttons, above the close button
    std::function<void()> onDismiss;       // runs after the pop-up has closed
    // Edit pop-ups: the text field's initial text and where its text goes.
    std::string fieldText;
    std::string fieldPlaceholder;
    std::function<void(const std::string&)> onFieldText;
    // Text the user may need elsewhere (an address): in a read-only field
    // inside the card's width, to select and copy. Empty: none.
    std::string copyableText;
    PopupStyle style = commonPopupStyle();
};

// Shows alerts to the user: the plain OK alert and the styled pop-ups. The
// app shows dialogs; the command line prints to standard error.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void showOkAlert(const std::string& message, const std::string& title) = 0;
    virtual void showPopup(PopupRequest request) = 0;
};

} // namespace lumitra::platform::ui
