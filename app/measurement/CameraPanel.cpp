/*
 * Shows the camera choice, a small live picture and a line about the light, and reports the user's
 * wishes through callbacks without acting on them. The owner answers by calling offer(),
 * setChecking() or setMeasuring(), which change the state shown. Frames enter through
 * showPicture(), which draws each one it can lock and gathers its verdict in a tally, so the text
 * changes more slowly than the picture. The tally is emptied whenever checking or measuring is
 * switched, so verdicts from different phases do not mix.
 */
#include "app/measurement/CameraPanel.h"

#include "app/measurement/LightCheckText.h"
#include "app/shared/AppFonts.h"
#include "app/shared/ButtonStyle.h"
#include "platform/ui/Palette.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/Translated.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace lumitra::app {

namespace {

constexpr int kPictureWidth = 48;
constexpr int kPictureHeight = 36;
constexpr int kCheckWidth = 96;
constexpr int kRowHeight = 28;
// The two rows fill the panel's kHeight exactly: 28 + 6 + 36 = 70. Changing one of these means
// changing that too.
constexpr int kGap = 6;

// The picture in a rounded frame, as small as the panel's row; device
// pixels follow the screen's scale.
QPixmap roundedPicture(const QImage& image, qreal scale, const platform::ui::Palette& palette)
{
    // At a scale of 1.5 the pixmap has 72 x 54 pixels, while the drawing below keeps to 48 x 36
    // units, because the device pixel ratio is set before the painter starts.
    QPixmap pixmap(QSize(kPictureWidth, kPictureHeight) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, kPictureWidth, kPictureHeight), 6, 6);
    // Clips before anything is drawn, so the picture and the placeholder get the same rounded
    // corners.
    painter.setClipPath(frame);
    if (image.isNull())
        painter.fillRect(QRectF(0, 0, kPictureWidth, kPictureHeight), platform::ui::qColour(palette.control));
    else
        painter.drawImage(QRectF(0, 0, kPictureWidth, kPictureHeight), image);
    return pixmap;
}

} // namespace

CameraPanel::CameraPanel(const platform::ui::Palette& palette, QWidget* parent)
    : QWidget(parent), palette_(palette), box_(new QComboBox(this)), picture_(new QLabel(this)), verdict_(new QLabel(this)), check_(new QPushButton(this))
{
    setObjectName(QStringLiteral("cameraPanel"));
    box_->setObjectName(QStringLiteral("cameraChoice"));
    box_->setFont(AppFonts::regular(13));
    box_->setToolTip(_q("The camera you measure with"));
    box_->setAccessibleName(_q("Camera"));
    picture_->setObjectName(QStringLiteral("cameraPicture"));
    picture_->setAccessibleName(_q("Camera picture"));
    verdict_->setObjectName(QStringLiteral("lightCheck"));
    verdict_->setFont(AppFonts::regular(11));
    verdict_->setWordWrap(true);
    verdict_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    check_->setObjectName(QStringLiteral("checkLight"));
    check_->setFont(AppFonts::regular(13));
    check_->setCursor(Qt::PointingHandCursor);
    check_->setFocusPolicy(Qt::TabFocus);
    check_->setStyleSheet(ButtonStyle::outlined(palette_, kRowHeight / 2, 1));
    check_->setToolTip(_q("Show the camera's picture and check the light through your fingertip"));

    // activated comes from the user's picks and not from setCurrentIndex(), so putting the index
    // back below does not call this again.
    connect(box_, &QComboBox::activated, this, [this](int index) {
        if (filling_)
            return;
        // The last item has no counterpart in choices_: with three cameras offered, index 3 is the
        // recording file entry.
        if (index >= static_cast<int>(choices_.size())) {
            // "Recording file…" is an action, not a choice: the box shows the
            // current camera until a file is chosen.
            box_->setCurrentIndex(shownIndex_);
            if (onRecordingFileWanted)
                onRecordingFileWanted();
            return;
        }
        if (index == shownIndex_)
            return;
        // shownIndex_ is left alone here; only offer() moves it, once the owner says what is
        // current.
        if (onChoice)
            onChoice(choices_[static_cast<std::size_t>(index)]);
    });
    // Reports the state wanted, not the one in force: checking_ and the button's text change only
    // in setChecking().
    connect(check_, &QPushButton::clicked, this, [this] {
        if (onCheckToggled)
            onCheckToggled(!checking_);
    });
    setChecking(false);
    clear();
    place();
}

// Rebuilds the box and choices_ in step, so that an item's index finds its choice. If no entry
// equals current, the index stays -1 and the box shows nothing as chosen.
void CameraPanel::offer(const std::vector<Entry>& entries, const capture::ChosenCamera& current)
{
    filling_ = true;
    box_->clear();
    choices_.clear();
    shownIndex_ = -1;
    for (const Entry& entry : entries) {
        if (entry.choice == current)
            shownIndex_ = static_cast<int>(choices_.size());
        box_->addItem(_q("Camera: ") + entry.title);
        choices_.push_back(entry.choice);
    }
    box_->addItem(_q("Recording file\u2026"));
    box_->setCurrentIndex(shownIndex_);
    filling_ = false;
}

void CameraPanel::setMeasuring(bool measuring)
{
    measuring_ = measuring;
    box_->setEnabled(!measuring);
    check_->setVisible(!measuring);
    recent_ = {};
    place();
}

void CameraPanel::setChecking(bool checking)
{
    checking_ = checking;
    check_->setText(checking ? _q("Stop check") : _q("Check light"));
    recent_ = {};
}

// A buffer that cannot be locked leaves the old picture standing, but its light is still asked
// for.
void CameraPanel::showPicture(platform::media::PixelBuffer& pixels)
{
    if (pixels.lockBaseAddress()) {
        // BGRA bytes are what Qt calls ARGB32 on a little-endian machine.
        const QImage image(pixels.baseAddress(), pixels.width(), pixels.height(), static_cast<qsizetype>(pixels.bytesPerRow()),
                           QImage::Format_ARGB32);
        // The QImage only wraps the buffer's memory, so it has to be painted into the pixmap
        // before the unlock.
        picture_->setPixmap(roundedPicture(image, devicePixelRatioF(), palette_));
        pixels.unlockBaseAddress();
    }
    const auto verdict = capture::LightCheck::ofFrame(pixels);
    if (!verdict)
        return;
    // With an empty tally the verdict is shown at once, so the user need not wait for the first
    // words. Otherwise nothing changes until the tally holds kFramesPerVerdict (8) frames.
    const bool first = !recent_.latest();
    recent_.add(*verdict);
    if (!first && recent_.frames() < kFramesPerVerdict)
        return;
    capture::LightVerdict shown = *verdict;
    // Only the problem comes from the tally; the rest is the newest frame's. One dark frame among
    // mostly good ones therefore still reads as good.
    shown.problem = recent_.mostlyGood() ? std::nullopt : recent_.commonestProblem();
    showVerdict(shown);
    if (!first)
        recent_ = {};
}

void CameraPanel::showVerdict(const capture::LightVerdict& verdict) { setVerdictText(lightCheckText(verdict), verdict.good()); }

void CameraPanel::showProblem(const QString& text)
{
    picture_->setPixmap(roundedPicture({}, devicePixelRatioF(), palette_));
    setVerdictText(text, false);
}

void CameraPanel::clear()
{
    picture_->setPixmap(roundedPicture({}, devicePixelRatioF(), palette_));
    recent_ = {};
    // Passed as good, so that the hint has the quiet colour and not that of a problem.
    setVerdictText(_q("Fingertip on the lens, a light behind it"), true);
}

void CameraPanel::setVerdictText(const QString& text, bool good)
{
    verdict_->setText(text);
    const platform::ui::Palette& colours = palette_;
    QPalette palette = verdict_->palette();
    palette.setColor(QPalette::WindowText, platform::ui::qColour(good ? colours.textSecondary : colours.brandText));
    verdict_->setPalette(palette);
}

void CameraPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// At a width of 300 the button starts at x = 204 and the text runs from 56 to 198. While measuring
// the button is hidden and the text runs on to 300, which is why setMeasuring() calls this too.
void CameraPanel::place()
{
    const int rowY = kRowHeight + kGap;
    box_->setGeometry(0, 0, width(), kRowHeight);
    picture_->setGeometry(0, rowY, kPictureWidth, kPictureHeight);
    check_->setGeometry(width() - kCheckWidth, rowY + (kPictureHeight - kRowHeight) / 2, kCheckWidth, kRowHeight);
    const int verdictX = kPictureWidth + kGap + 2;
    const int verdictRight = measuring_ ? width() : width() - kCheckWidth - kGap;
    verdict_->setGeometry(verdictX, rowY, verdictRight - verdictX, kPictureHeight);
}

} // namespace lumitra::app
