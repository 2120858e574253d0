#pragma once

#include "platform/ui/AlertPresenter.h"
#include "platform/mail/MailMessage.h"
#include "platform/ui/UrlOpener.h"
#include "testing/MailComposerRecorder.h"
#include "testing/RecordingAlertPresenter.h"
#include "support/ReleaseNotesSource.h"
#include "testing/TestContext.h"
#include "testing/UrlOpenerRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lumitra::testing {

// A context with a fresh data directory and fakes at the platform boundary
// for the information screens: the alerts, the mail composer and the URL
// opener.
class InfoScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.setAlertPresenter(alerts);
        context.setMailComposer(composer);
        context.setUrlOpener(opener);
    }

    // Taps a button of a recorded pop-up as the pop-up does: its checks on
    // the text, the text handed over, the action, then the pop-up closes.
    // False when the checks keep the pop-up open.
    static bool tap(const platform::ui::PopupRequest& request, const std::string& title, const std::string& text)
    {
        for (const platform::ui::PopupButton& button : request.buttons) {
            if (button.title != title)
                continue;
            if (button.validation && !button.validation(text))
                return false;
            if (button.validateOnTap && !button.validateOnTap(text))
                return false;
            if (request.onFieldText)
                request.onFieldText(text);
            if (button.action)
                button.action();
            if (request.onDismiss)
                request.onDismiss();
            return true;
        }
        ADD_FAILURE() << "no button \"" << title << "\"";
        return false;
    }

    TestContext context;
    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    std::shared_ptr<MailComposerRecorder> composer = std::make_shared<MailComposerRecorder>();
    std::shared_ptr<UrlOpenerRecorder> opener = std::make_shared<UrlOpenerRecorder>();
};

} // namespace lumitra::testing
