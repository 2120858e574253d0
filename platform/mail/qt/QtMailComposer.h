#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/mail/qt/MailComposeWindow.h"
#include "platform/ui/ColourSchemeInUse.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace lumitra::platform::mail {

// The desktop's mail composer: each mail opens a compose window over the
// window in front; Send hands it to the user's mail client through
// xdg-email (arguments as a list, never through a shell), Save writes an
// RFC 5322 .eml file that any client opens.
class QtMailComposer final : public MailComposer {
public:
    // Each window is drawn in the scheme in use when it opens.
    explicit QtMailComposer(const ui::ColourSchemeInUse& colours, MailClientTools tools = MailClientTools::onThisMachine(),
                            std::function<QWidget*()> frontWindow = {});

    // True when xdg-email is installed and a default client handles mailto:.
    bool canSendMail() const override;
    // Only one mail at a time: while a window is open a new mail fails.
    void compose(MailMessage message, Completion completion) override;

    // The client that handles mailto:, as xdg-mime names it; empty when none.
    QString mailtoHandler() const;
    MailComposeWindow* openWindow() const { return window_.data(); }

private:
    const ui::ColourSchemeInUse& colours_;
    MailClientTools tools_;
    std::function<QWidget*()> frontWindow_;
    QPointer<MailComposeWindow> window_;
};

} // namespace lumitra::platform::mail
