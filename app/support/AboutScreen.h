#pragma once

#include "platform/ui/Palette.h"

#include "platform/ui/qt/ScreenController.h"

#include <string>

class QLabel;
class QPushButton;

namespace lumitra::platform::ui {
class UrlOpener;
} // namespace lumitra::platform::ui

namespace lumitra::app {


class NavigationBar;

// The about screen: the icon, the name, the version and the web site.
class AboutScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "AboutViewController";

    // Shows `shortVersion`; the web site at `webSiteAddress` opens with `opener`.
    AboutScreen(platform::ui::UrlOpener* opener, std::string shortVersion, std::string webSiteAddress,
                const platform::ui::Palette& palette, QWidget* parent = nullptr);

    void build() override;
    void clickLink();

    QLabel* versionLabel() const { return version_; }
    QPushButton* linkButton() const { return link_; }

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    platform::ui::UrlOpener* opener_;
    std::string webSiteAddress_;
    std::string shortVersion_;
    NavigationBar* bar_;
    QLabel* icon_;
    QLabel* name_;
    QLabel* version_;
    QLabel* blurb_;
    QPushButton* link_;
};

} // namespace lumitra::app
