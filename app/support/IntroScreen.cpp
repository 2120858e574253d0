/*
 * Leads a new user through four steps, each a title, a picture and a text, turned by swipes or
 * arrow keys. currentPage_ is the one shared position: a swipe changes it, turnPage() starts the
 * animations, and showEntry() fills in the content once the old one has slid out. "Skip", "Get
 * started" and the back action all end in buttonSkipTapped(), which shows a notice the first time,
 * records it, closes the screen and then asks for health permission. The defaults and the palette
 * are held by reference and have to outlive the screen.
 */
#include "app/support/IntroScreen.h"

#include "tuning/DeviceModel.h"

#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/shared/ButtonStyle.h"
#include "app/shared/ImageResources.h"
#include "app/shared/MainLayout.h"
#include "app/shared/ScreenPresentation.h"
#include "health/HealthStoreWriter.h"
#include "tuning/TuningSettings.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/foundation/Log.h"
#include "platform/ui/qt/SwipeGesture.h"
#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/PageIndicator.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "support/FirstTimeNote.h"
#include "app/shared/Translated.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTouchEvent>

#include <cmath>

namespace lumitra::app {
namespace {

// The content is laid out on a column this wide, centred in the window, so a wider window gains
// empty space at the sides and not larger content.
constexpr int kCanvasWidth = 375;
constexpr int kImageSize = 280;

} // namespace

IntroScreen::IntroScreen(history::UserDefaults& defaults, platform::ui::AlertPresenter* alerts, std::string machineIdentifier,
                         std::function<void()> askHealthPermission, const platform::ui::Palette& colours, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(kIdentifier), parent), palette_(colours), defaults_(defaults), alerts_(alerts),
      machineIdentifier_(std::move(machineIdentifier)),
      askHealthPermission_(std::move(askHealthPermission)),
      title_(new QLabel(this)), image_(new QLabel(this)), text_(new QLabel(this)),
      pageControl_(new platform::ui::PageIndicator(palette_, this)), skip_(new QPushButton(_q("Skip"), this))
{
    setFocusPolicy(Qt::StrongFocus);
    new platform::ui::SwipeGesture(this, platform::ui::SwipeGesture::ArrowKeys::AsPages, [this](platform::ui::SwipeGesture::Direction direction) {
        // Any direction other than left turns back a page.
        direction == platform::ui::SwipeGesture::Direction::Left ? swipeleft() : swiperight();
    });
    title_->setObjectName(QStringLiteral("introTitle"));
    title_->setFont(AppFonts::medium(24));
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.brandText)));
    image_->setObjectName(QStringLiteral("introImage"));
    image_->setAlignment(Qt::AlignCenter);
    text_->setObjectName(QStringLiteral("introText"));
    text_->setFont(AppFonts::light(17));
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textBody)));
    skip_->setObjectName(QStringLiteral("skipButton"));
    skip_->setFont(AppFonts::medium(17));
    skip_->setCursor(Qt::PointingHandCursor);
    skip_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }"
                                        " QPushButton:pressed { color: %2; }")
                         .arg(platform::ui::css(palette_.brandText), platform::ui::css(palette_.brandPressed)));
    // Return on Skip skips, as on Get started.
    skip_->setAutoDefault(true);
    connect(skip_, &QPushButton::clicked, this, [this] { buttonSkipTapped(); });

    getStarted_ = new QPushButton(_q("Get started"), this);
    getStarted_->setObjectName(QStringLiteral("getStartedButton"));
    getStarted_->setFont(AppFonts::regular(18));
    getStarted_->setCursor(Qt::PointingHandCursor);
    getStarted_->setStyleSheet(ButtonStyle::filled(palette_, 22));
    // Return, as well as Space, on the focused button.
    getStarted_->setAutoDefault(true);
    // turnPage() shows it on the last page only and hides it again when the user goes back.
    getStarted_->hide();
    connect(getStarted_, &QPushButton::clicked, this, [this] { buttonSkipTapped(); });
}

QString IntroScreen::readyTextFor(const std::string& machineIdentifier)
{
    // A computer's camera has no light beside it: a lamp or a phone's torch
    // shines through the finger instead.
    if (!tuning::hasDeviceRowOfItsOwn(machineIdentifier))
        return _q("Now cover the camera with your fingertip and hold a lamp or phone torch right behind it.");
    // Reached only for machines with a row of their own, so the key belongs to the device and not
    // to a fallback.
    const std::string modelKey = tuning::deviceRowFor(machineIdentifier);
    if (modelKey == "iphone6" || modelKey == "iphone6plus" || modelKey == "iphone6s" || modelKey == "iphone6splus")
        return _q("Now cover lens with your finger. The flash's light must shine on your fingertip.");
    return _q("Now cover both the camera lens and the flash with your finger.");
}

void IntroScreen::build()
{
    // titles_, subTitles_ and images_ are read with the same index, so they need equal lengths,
    // and pages_ has to match them. A new step means an entry in each and a higher count.
    titles_ = {_q("Step 1: Calibrate"), _q("Step 2: Ready"), _q("Step 3: Wait"),
               _q("Step 4: Done")};
    subTitles_ = {_q("Begin measuring by pressing START - this calibrates the camera."),
                  readyTextFor(machineIdentifier_),
                  _q("Wait 10 seconds for the progress bar and data curve to appear."),
                  _q("After approximately 10-20 seconds you should be done. Otherwise see the FAQ.")};
    images_ = {QStringLiteral("dummyimg1.png"), QStringLiteral("dummyimg2.png"), QStringLiteral("dummyimg3.png"),
               QStringLiteral("dummyimg4.png")};
    currentPage_ = 0;
    pages_ = 4;
    pageControl_->setNumberOfPages(pages_);
    pageControl_->setCurrentPageIndicatorTintColor(platform::ui::qColour(palette_.brand));
    pageControl_->setCurrentPage(0);
    // What the first page shows before any swipe.
    for (QWidget* element : {static_cast<QWidget*>(title_), static_cast<QWidget*>(image_),
                             static_cast<QWidget*>(text_)})
        showEntry(element);
    placeChildren();
}

void IntroScreen::showEntry(QWidget* element)
{
    // Checks titles_ alone, which also covers the other two lists as long as their lengths agree.
    // Before build() the lists are empty and nothing is set.
    if (currentPage_ < 0 || currentPage_ >= titles_.size())
        return;
    if (element == title_)
        title_->setText(titles_[currentPage_]);
    else if (element == image_)
        image_->setPixmap(ImageResources::image(images_[currentPage_], kImageSize, palette_.scheme));
    else if (element == text_)
        text_->setText(subTitles_[currentPage_]);
}

void IntroScreen::turnPage(const QString& outgoing, const QString& incoming)
{
    // Runs after currentPage_ has changed, so the dots and the button are already on the new page
    // while the old content is still sliding out.
    pageControl_->setCurrentPage(currentPage_);
    getStarted_->setVisible(currentPage_ == pages_ - 1);
    // isVisible() is true only if the whole screen is showing, so the button does not take the
    // focus on a hidden screen. With the focus there, Return starts the application.
    if (getStarted_->isVisible())
        getStarted_->setFocus();
    for (QWidget* element : {static_cast<QWidget*>(title_), static_cast<QWidget*>(image_),
                             static_cast<QWidget*>(text_)}) {
        // The animation ends later, and the label may have been destroyed by then; the QPointer
        // turns null in that case and the callback stops.
        QPointer<QWidget> target(element);
        platform::ui::AnimatedElement::of(element)->run(outgoing, platform::ui::AnimationForm::To, [this, target, incoming] {
            if (!target)
                return;
            // Reads currentPage_ when the slide-out ends, not when it began. After two quick
            // swipes from page 0, a callback from the first swipe already finds page 2, so the
            // content matches the page dots.
            showEntry(target);
            platform::ui::AnimatedElement::of(target)->run(incoming);
        });
    }
}

void IntroScreen::swipeleft()
{
    // With four pages the last index is 3, so a swipe there does nothing and does not wrap round
    // to the first.
    if (currentPage_ >= pages_ - 1)
        return;
    ++currentPage_;
    // The names pair up: the old content leaves with one animation and the new content enters with
    // its opposite; swiperight() uses them the other way round.
    turnPage(QStringLiteral("slideRight"), QStringLiteral("slideLeft"));
}

void IntroScreen::swiperight()
{
    if (currentPage_ < 1)
        return;
    --currentPage_;
    turnPage(QStringLiteral("slideLeft"), QStringLiteral("slideRight"));
}

void IntroScreen::buttonSkipTapped()
{
    // Once the notice has been recorded, the screen just closes, and the health question is not
    // asked from here again.
    if (support::FirstTimeNote::wasShown(defaults_)) {
        ScreenPresentation::close(*this);
        return;
    }
    platform::ui::PopupRequest notice;
    notice.kind = platform::ui::PopupKind::Warning;
    notice.title = _(kNoticeTitle);
    notice.subtitle = _(kNoticeText);
    notice.closeButtonTitle = _("Done");
    // A tap beside the popup does not count as having read the notice.
    notice.closeOnTapOutside = false;
    notice.durationSeconds = 0.0;
    QPointer<IntroScreen> self(this);
    // Copied out of the member because leave() may destroy the screen before the callback gets to
    // use it.
    std::function<void()> askHealthPermission = askHealthPermission_;
    // The callback holds the screen weakly and the defaults by reference, so it may outlive the
    // screen but not the defaults.
    notice.onDismiss = [self, askHealthPermission, &defaults = defaults_] {
        // Recorded on dismissal and not when the popup opens, so a run that ends with the notice
        // still open shows it again next time.
        support::FirstTimeNote::setShown(defaults);
        if (self)
            self->leave();
        // The navigator closes a screen at once, so the introduction has gone.
        if (askHealthPermission)
            askHealthPermission();
    };
    // Without a presenter the notice cannot be shown, but its steps still run at once, so the
    // screen closes and the permission is asked for all the same.
    if (alerts_)
        alerts_->showPopup(std::move(notice));
    else
        notice.onDismiss();
}

void IntroScreen::leave() { ScreenPresentation::close(*this); }

bool IntroScreen::handleBack()
{
    // Back behaves like "Skip", so it cannot bypass the notice. Returning true reports the action
    // as handled here.
    buttonSkipTapped();
    return true;
}

void IntroScreen::placeChildren()
{
    // At width 768 the column starts at x 196. In a window narrower than 375 the value is
    // negative, and the column is cut equally on both sides: at 320 it is -27.
    const int ox = (width() - kCanvasWidth) / 2;
    // As wide as its word where the language's is longer, right-aligned.
    const int skipWidth = std::max(76, skip_->fontMetrics().horizontalAdvance(skip_->text()) + 12);
    // The right edge stays at ox + 365 whatever the word's width. A text 90 pixels wide gives a
    // button of 102, starting at ox + 263; short words keep the minimum of 76.
    skip_->setGeometry(ox + kCanvasWidth - 10 - skipWidth, 24, skipWidth, 36);
    title_->setGeometry(ox + 20, 76, kCanvasWidth - 40, 36);
    image_->setGeometry(ox + (kCanvasWidth - kImageSize) / 2, 128, kImageSize, kImageSize);
    // Starts 24 below the picture, at y 432, and ends at 528.
    text_->setGeometry(ox + 32, 128 + kImageSize + 24, kCanvasWidth - 64, 96);
    pageControl_->setGeometry(ox, height() - 72, kCanvasWidth, 28);
    // This button and the dots are measured from the bottom, the rest from the top. At height 667
    // the button covers y 531 to 575, just below the text, and the dots start at 595; a lower
    // window makes the two groups overlap.
    getStarted_->setGeometry(ox + 60, height() - 136, kCanvasWidth - 120, 44);
}

void IntroScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
}

void IntroScreen::present(platform::ui::ScreenController& from)
{
    ScreenPresentation::presentModally(from, MainLayout::kIntroScreen);
}

} // namespace lumitra::app
