#pragma once

#include "platform/ui/Palette.h"

#include "platform/ui/qt/ScreenController.h"
#include "platform/foundation/Translation.h"

#include <QPoint>
#include <QStringList>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::platform::ui {
class AlertPresenter;
class PageIndicator;
} // namespace lumitra::platform::ui

namespace lumitra::app {



// The four-page introduction: a title, a picture and a line of text per
// step, turned by swipes, and Skip. Leaving it the first time shows the
// one-time usage notice; once that is closed the introduction goes and the
// health permission is asked for.
class IntroScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "intro";

    // Keeps in `defaults` that the notice was seen, shows the notice with
    // `alerts` (none: it counts as closed at once); tells how to cover the
    // lens on the machine `machineIdentifier`; asks for the health
    // permission with `askHealthPermission`.
    IntroScreen(history::UserDefaults& defaults, platform::ui::AlertPresenter* alerts, std::string machineIdentifier,
                std::function<void()> askHealthPermission, const platform::ui::Palette& palette, QWidget* parent = nullptr);

    static constexpr const char* kNoticeTitle = N_("INTENDED USE");
    static constexpr const char* kNoticeText =
        N_("The Lumitra app is for use by sports users who are interested in knowing their blood oxygenation level "
        "(SpO2) and Heart Rate. The Lumitra app is NOT INTENDED FOR MEDICAL USE. The Lumitra app can be used in a "
        "wide range of settings, including between exercises, running, hiking, and in relaxation management.");

    // Presents the introduction ("intro" of the layout) over `from`, animated.
    static void present(platform::ui::ScreenController& from);

    // The page-1 text for a machine: a phone model by its flash, a computer by a lamp.
    static QString readyTextFor(const std::string& machineIdentifier);

    void build() override;
    // Escape skips as Skip does: the notice and the health question still come.
    bool handleBack() override;

    void swipeleft();
    void swiperight();
    void buttonSkipTapped();

    int currentPage() const { return currentPage_; }
    int pages() const { return pages_; }
    const QStringList& titles() const { return titles_; }
    const QStringList& subTitles() const { return subTitles_; }
    const QStringList& images() const { return images_; }

    QLabel* titleLabel() const { return title_; }
    QLabel* imageView() const { return image_; }
    QLabel* textLabel() const { return text_; }
    platform::ui::PageIndicator* pageControl() const { return pageControl_; }
    QPushButton* skipButton() const { return skip_; }
    // On the last page: leaves the introduction as Skip does.
    QPushButton* getStartedButton() const { return getStarted_; }

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent* event) override;

private:
    const platform::ui::Palette& palette_;
    void showEntry(QWidget* element);
    void turnPage(const QString& outgoing, const QString& incoming);
    void leave();

    history::UserDefaults& defaults_;
    platform::ui::AlertPresenter* alerts_;
    std::string machineIdentifier_;
    std::function<void()> askHealthPermission_;
    QStringList titles_;
    QStringList subTitles_;
    QStringList images_;
    int currentPage_ = 0;
    int pages_ = 4;
    QLabel* title_;
    QLabel* image_;
    QLabel* text_;
    platform::ui::PageIndicator* pageControl_;
    QPushButton* skip_;
    QPushButton* getStarted_ = nullptr;
};

} // namespace lumitra::app
