#pragma once

#include "platform/ui/Palette.h"

#include "platform/ui/qt/ScreenController.h"

class QTextBrowser;

namespace lumitra::platform::ui {
class UrlOpener;
} // namespace lumitra::platform::ui

namespace lumitra::app {


class NavigationBar;

// A page that shows one of the application's HTML resources: how it works,
// or the terms. Links to the web open in the browser.
class DocumentScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    struct Page {
        const char* identifier;
        const char* title;
        const char* resource; // of type "html"
        const char* loadLogLine; // logged on load; may be null
    };
    static const Page kHowItWorks;
    static const Page kTerms;

    // Its links open with `opener`.
    explicit DocumentScreen(const Page& page, platform::ui::UrlOpener* opener, const platform::ui::Palette& palette, QWidget* parent = nullptr);

    void build() override;
    QTextBrowser* webView() const { return webView_; }

protected:
    void placeChildren() override;

private:
    const platform::ui::Palette& palette_;
    Page page_;
    NavigationBar* bar_;
    QTextBrowser* webView_;
};

} // namespace lumitra::app
