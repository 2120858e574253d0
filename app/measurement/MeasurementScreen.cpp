/*
 * Shows one measurement from START to its end, and the last stored one in between. The constructor
 * makes the widgets; build() then makes the camera and the session, and either is missing when a
 * service is, so most methods test `session_` first. Taps, swipes and keys only call the session
 * or change screens; what a measurement does comes back through onMeasurementEvent, which picks
 * the show... method for each event. placeChildren keeps the row positions in `rows_`, which
 * painting and the grade label read too. A light check uses a second camera object and is stopped
 * before a measurement takes over.
 */
#include "app/measurement/MeasurementScreen.h"

#include "app/measurement/CameraPanel.h"
#include "app/measurement/LightCheckText.h"
#include "app/measurement/ShownWarnings.h"
#include "app/shared/ButtonStyle.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/AppFonts.h"
#include "app/shared/Appearance.h"
#include "app/shared/ImageResources.h"
#include "tuning/DeviceModel.h"
#include "app/measurement/MeasurementPopups.h"
#include "app/measurement/SignalAdviceText.h"
#include "history/DeviceDateFormatter.h"
#include "platform/ui/GaugeScale.h"
#include "measurement/MeasurementTraces.h"
#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementReport.h"
#include "measurement/MeasurementSession.h"
#include "tuning/TuningSettings.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertHelpers.h"
#include "platform/ui/AlertPresenter.h"
#include "support/DiagnosticsOption.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/qt/SwipeGesture.h"
#include "platform/ui/qt/AnimatedElement.h"
#include "platform/ui/qt/CircularProgressBar.h"
#include "platform/ui/qt/GaugeView.h"
#include "platform/ui/qt/LightSweepEffect.h"
#include "platform/ui/qt/QtLivePulseTraceView.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "app/shared/Translated.h"

#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

namespace lumitra::app {
namespace {

constexpr int kGradeGap = 6; // between the grade and the hairline on either side

// Marked with N_ and put through _q where they are shown, so the constants hold the untranslated
// text. Setting one on a label without _q would leave it in the source language.
const char* const kInstructionIdle = N_("Press START, then cover the camera");
const char* const kInstructionCover = N_("Cover the camera with your fingertip, a light behind it...");
const char* const kStatusStarting = N_("Will begin in a couple of seconds ...");
const char* const kStatusFinished = N_("FINISHED");
const char* const kSpo2Unit = N_("% SpO2");
const char* const kStatusRecordingEnded = N_("RECORDING ENDED");
const char* const kLastCaption = N_("LAST MEASUREMENT");
// The dials as most measurements see them.
constexpr platform::ui::GaugeScale kHeartrateDial{50, 100, 10};
// Seven divisions over 93 to 100 make one per percent; the heart rate's ten over 50 to 100 make
// one per 5 bpm.
constexpr platform::ui::GaugeScale kSpo2Dial{93, 100, 7};
// Past the usual dial the heart rate's stretches in steps of 25 bpm, to 200
// at least: a rate after training reads on the same dial as one at rest.
constexpr float kHeartrateDialStep = 25.0f;
// Both numbers go to scaleReaching in setHeartrateGauge; build() starts the dial at the usual
// scale.
constexpr float kHeartrateDialReach = 200.0f;
const char* const kStatusDemonstration = N_("This was the sample recording, not your own measurement, so nothing was stored");
const char* const kCheckboxMarked = "checkbox_marked.png";
const char* const kCheckboxUnmarked = "checkbox_unmarked.png";

// The screen is laid out on the phone's 375 x 667 point canvas.
constexpr int kCanvasWidth = 375;
// The icon's size. The button is placed 4 larger, at 30, which leaves room for the style sheet's 2
// px border on both sides.
constexpr int kCheckboxSize = 26;

// START, STOP and the two text lines are shown and hidden through this element's alpha and
// animations, not with show() and hide(). Code that asks which button is there must therefore read
// alpha().
platform::ui::AnimatedElement* anim(QWidget* widget) { return platform::ui::AnimatedElement::of(widget); }

// The colour is set in the palette's WindowText role, which showGrade later changes for the grade.
// The name matters as well: placeGaugePanel tells a unit's label from a value's by the end of its
// object name.
QLabel* makeLabel(QWidget* parent, const QString& name, const QFont& font, const QColor& colour,
                  Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A pill: the corners are half the button's height.
QString buttonSheet(const platform::ui::Palette& palette, bool filled, int height = 54)
{
    // The radius follows the height given: 27 at the full 54, 20 when a short screen shrinks the
    // button to 40. placeChildren therefore sets a new sheet when the height changes.
    return filled ? ButtonStyle::filled(palette, height / 2) : ButtonStyle::outlined(palette, height / 2, 2);
}

// A gauge panel's dial, ring and value at `scale` of their size, the unit's
// line under them.
void placeGaugePanel(QWidget* panel, double scale)
{
    // Each edge is rounded on its own. With the gauge row at its least, 104, the scale is (104 -
    // 18) / 158, about 0.544: the dial becomes 87 wide, and the ring sits at 26, 49 and is 35
    // across.
    const auto scaled = [scale](int points) { return static_cast<int>(std::lround(points * scale)); };
    const QString name = panel->objectName();
    // Only direct children are searched, so widgets that the gauge or the ring may hold themselves
    // are not taken for the panel's own.
    if (auto* gauge = panel->findChild<platform::ui::GaugeView*>(QString(), Qt::FindDirectChildrenOnly))
        gauge->setGeometry(0, 0, scaled(160), scaled(160));
    if (auto* ring = panel->findChild<platform::ui::CircularProgressBar*>(QString(), Qt::FindDirectChildrenOnly))
        ring->setGeometry(scaled(48), scaled(90), scaled(64), scaled(64));
    for (QLabel* label : panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The unit keeps its height of 18 and moves up with the dial: at scale 1 it starts at 158
        // - 2 = 156, the place buildGauges gave it. Only its width is scaled, so it stays centred
        // under the dial.
        if (label->objectName().endsWith(QStringLiteral("Unit"))) {
            label->setGeometry(0, scaled(158) - 2, scaled(160), 18);
        } else {
            label->setGeometry(scaled(48), scaled(90), scaled(64), scaled(64));
            // Placement may run often, so the font is replaced only when its size differs from the
            // scaled one.
            if (label->font().pointSizeF() != AppFonts::light(25 * scale).pointSizeF())
                label->setFont(AppFonts::light(25 * scale));
        }
    }
}

} // namespace

// `palette_` is read out of `services_`, which the parameter has been moved into by then.
// `services_` must therefore stay declared before `palette_` in the class, and the caller must
// pass a palette, since the pointer is followed without a test.
MeasurementScreen::MeasurementScreen(MainScreenServices services, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(kIdentifier), parent), services_(std::move(services)),
      palette_(*services_.palette)
{
    // sayPendingWarnings uses this without a test, so there has to be one. The caller may pass its
    // own to share it with other holders.
    if (!services_.shownWarnings)
        services_.shownWarnings = std::make_shared<ShownWarnings>();
    setFocusPolicy(Qt::StrongFocus);
    new platform::ui::SwipeGesture(this, platform::ui::SwipeGesture::ArrowKeys::AsFinger, [this](platform::ui::SwipeGesture::Direction direction) {
        direction == platform::ui::SwipeGesture::Direction::Left ? swipeLeft() : swipeRight();
    });
    buildElements();
}

// The observers' callbacks hold a bare `this`, so they are removed before anything else. A token
// is set only when build() found a notification centre, which is why `notifications` is followed
// here without a test. stopSession still finds its widgets, because Qt deletes the children after
// this body has run.
MeasurementScreen::~MeasurementScreen()
{
    if (backgroundToken_)
        services_.notifications->removeObserver(backgroundToken_);
    if (activeToken_)
        services_.notifications->removeObserver(activeToken_);
    if (session_)
        stopSession();
}

// Rounds to a whole number: 97.6 gives "98". An exact half goes to the even neighbour under the
// usual rounding mode, so 72.5 gives "72". The live value, the final one and the last record's all
// pass through here and so round alike.
QString MeasurementScreen::valueText(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return QString::fromLatin1(text);
}

// The elements in the order they are made, which is also the keyboard's
// order through them.
void MeasurementScreen::buildElements()
{
    // placeChildren must stay last: it follows the pointer of nearly every element made above it.
    // Moving one of the other calls changes where Tab goes next.
    buildNavigationBar();
    buildShortcuts();
    buildSelection();
    buildGauges();
    buildCentre();
    buildStatusLines();
    buildStartAndStop();
    buildCameraPanel();
    buildDiagnosticLine();
    placeChildren();
}

// The red bar with the title, and the buttons beside the swipes.
void MeasurementScreen::buildNavigationBar()
{
    e_.navBar = makeLabel(this, QStringLiteral("navBar"), AppFonts::medium(18), platform::ui::qColour(palette_.onBrand));
    e_.navBar->setText(QStringLiteral("Lumitra"));
    e_.navBar->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    e_.navBar->setContentsMargins(0, 0, 0, 12);
    e_.navBar->setAutoFillBackground(true);
    // Starts from the label's own palette, so the text colour makeLabel set is kept and the
    // background is added to it.
    QPalette bar = e_.navBar->palette();
    bar.setColor(QPalette::Window, platform::ui::qColour(palette_.brand));
    e_.navBar->setPalette(bar);
    // The global appearance draws the bar from "topbar.png"; the plain red
    // stays underneath for when it is not applied.
    e_.navBar->setProperty(Appearance::kKindProperty, QString::fromLatin1(Appearance::kNavigationBar));

    // Buttons beside the swipes.
    auto makeBarButton = [this](const QString& name, const QString& title, const QString& tip) {
        auto* button = new QPushButton(title, this);
        button->setObjectName(name);
        button->setFont(AppFonts::regular(16));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(tip);
        // Tab reaches these buttons but a click does not give them the focus, so it stays where it
        // was, such as on START.
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                             " padding: 0 10px; }"
                                             " QPushButton:pressed { color: %2; }"
                                             " QPushButton:focus { text-decoration: underline; }")
                                  .arg(platform::ui::css(palette_.onBrand), platform::ui::css(palette_.onBrand.withAlpha(140))));
        return button;
    };
    e_.buttonOptions = makeBarButton(QStringLiteral("buttonOptions"), _q("Options"),
                                     _q("Options (Ctrl+,)"));
    e_.buttonHistory = makeBarButton(QStringLiteral("buttonHistory"), _q("History"),
                                     _q("Your measurements (Ctrl+H)"));
    // The same two methods as the swipes and the shortcuts, so each way of leaving the screen runs
    // the same transition.
    connect(e_.buttonOptions, &QPushButton::clicked, this, [this] { swipeLeft(); });
    connect(e_.buttonHistory, &QPushButton::clicked, this, [this] { swipeRight(); });
}

// Keys for everything on this screen, only while it is in front.
void MeasurementScreen::buildShortcuts()
{
    // Registers a key for the whole window. A window shortcut can fire whichever widget of the
    // window has the focus, so the handler itself checks that this screen is visible and on top of
    // the navigator. Without a navigator, being visible is enough.
    const auto onKeys = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        // Only while this screen is the one in front.
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (isVisible() && (!navigator() || navigator()->topScreen() == this))
                action();
        });
    };
    onKeys(QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { swipeLeft(); });
    onKeys(QKeySequence(Qt::CTRL | Qt::Key_H), [this] { swipeRight(); });
    onKeys(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] {
        // STOP is hidden by its alpha, so isVisible() would not tell. Above one half counts as
        // shown, which also settles the moment in the middle of a fade. START is disabled when the
        // session could not be made, and the key respects that.
        if (anim(e_.stopButton)->alpha() > 0.5)
            stopButtonPush();
        else if (e_.beginButton->isEnabled())
            beginButtonPush();
    });
}

// A checkbox and a caption for each quantity.
void MeasurementScreen::buildSelection()
{
    // The boxes have no image yet; build() gives them one when it sets both selections. The
    // captions are more than text: the light sweep runs over them while their quantity is being
    // measured.
    const QColor text = platform::ui::qColour(palette_.textBody);
    auto makeCheckbox = [this](const QString& name) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(kCheckboxSize, kCheckboxSize));
        // No hover square; a ring only when the keyboard brings the focus.
        button->setFocusPolicy(Qt::TabFocus);
        // The border is there without the focus too, only transparent, so the icon does not shift
        // when the ring appears.
        button->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid transparent; border-radius: 6px;"
                                             " background: transparent; }"
                                             " QPushButton:hover, QPushButton:pressed { background: transparent; }"
                                             " QPushButton:focus { border-color: %1; }")
                                  .arg(platform::ui::css(palette_.brandText)));
        return button;
    };
    e_.buttonCheckboxHeartrate = makeCheckbox(QStringLiteral("buttonCheckboxHeartrate"));
    e_.buttonCheckboxSpo2 = makeCheckbox(QStringLiteral("buttonCheckboxSpo2"));
    e_.buttonCheckboxHeartrate->setToolTip(_q("Measure the heart rate"));
    e_.buttonCheckboxSpo2->setToolTip(_q("Measure SpO2"));
    connect(e_.buttonCheckboxHeartrate, &QPushButton::clicked, this, [this] { buttonCheckboxHeartrateTapped(); });
    connect(e_.buttonCheckboxSpo2, &QPushButton::clicked, this, [this] { buttonCheckboxSpo2Tapped(); });

    e_.labelMeasuringHeartrate = makeLabel(this, QStringLiteral("labelMeasuringHeartrate"), AppFonts::regular(16), text,
                                           Qt::AlignLeft | Qt::AlignVCenter);
    e_.labelMeasuringHeartrate->setText(_q("Heart rate"));
    e_.labelMeasuringSpo2 = makeLabel(this, QStringLiteral("labelMeasuringSpo2"), AppFonts::regular(16), text,
                                      Qt::AlignLeft | Qt::AlignVCenter);
    e_.labelMeasuringSpo2->setText(_q("SpO2"));
}

// A gauge, a progress ring, the value and its unit for each quantity.
void MeasurementScreen::buildGauges()
{
    // makeGaugePanel hands the gauge, the ring and the value label back through its reference
    // parameters, and the panel and the unit label as its result.
    const QColor text = platform::ui::qColour(palette_.textBody);
    const QColor grey = platform::ui::qColour(palette_.textSecondary);
    auto makeGaugePanel = [&](const QString& name, platform::ui::GaugeView*& gauge, platform::ui::CircularProgressBar*& ring, QLabel*& value,
                              const QString& unit) {
        auto* panel = new QWidget(this);
        panel->setObjectName(name);
        gauge = new platform::ui::GaugeView(palette_, panel);
        // These sizes are those of scale 1; placeGaugePanel sets them again for the height the
        // screen gets.
        gauge->setGeometry(0, 0, 160, 160);
        ring = new platform::ui::CircularProgressBar(palette_, panel);
        ring->setGeometry(48, 90, 64, 64);
        value = makeLabel(panel, name + QStringLiteral("Value"), AppFonts::light(25), text);
        value->setGeometry(48, 90, 64, 64);
        auto* unitLabel = makeLabel(panel, name + QStringLiteral("Unit"), AppFonts::regular(12), grey);
        unitLabel->setText(unit);
        unitLabel->setGeometry(0, 156, 160, 18);
        return std::pair(panel, unitLabel);
    };
    e_.viewGaugeHeartrate = makeGaugePanel(QStringLiteral("viewGaugeHeartrate"), e_.gaugeHR,
                                           e_.circleprogressHeartrate, e_.labelHeartrate, QStringLiteral("bpm"))
                                .first;
    // SpO2's unit label is kept because showSpo2Withheld and the Started event write other texts
    // into it. The heart rate's stays "bpm", so only the panel is taken from that pair.
    std::tie(e_.viewGaugeSpo2, e_.labelSpo2Unit) = makeGaugePanel(
        QStringLiteral("viewGaugeSpo2"), e_.gaugeSpo2, e_.circleprogressSpo2, e_.labelSpo2, _q(kSpo2Unit));
    // Replaces the name made from the panel's. Neither new name ends in "Unit", so placeGaugePanel
    // still treats these as value labels.
    e_.labelHeartrate->setObjectName(QStringLiteral("labelHeartrate"));
    e_.labelSpo2->setObjectName(QStringLiteral("labelSpo2"));
}

// The last measurement's values, or the live pulse trace in their place.
void MeasurementScreen::buildCentre()
{
    // Both contents are children of `viewCenter`, so zooming that one widget covers the swap
    // between them. The last measurement's view is 335 wide: two columns of 167 with the divider's
    // 1 between them. Its parts have fixed places inside it, and placeChildren moves the view as a
    // whole.
    const QColor text = platform::ui::qColour(palette_.textBody);
    const QColor grey = platform::ui::qColour(palette_.textSecondary);
    e_.viewCenter = new QWidget(this);
    e_.viewCenter->setObjectName(QStringLiteral("viewCenter"));
    e_.viewLastMeasurements = new QWidget(e_.viewCenter);
    e_.viewLastMeasurements->setObjectName(QStringLiteral("viewLastMeasurements"));
    // The caption carries the record's date: the values are one stored record's.
    e_.labelLastCaption = makeLabel(e_.viewLastMeasurements, QStringLiteral("lastCaption"), AppFonts::medium(11), grey);
    e_.labelLastCaption->setText(_q(kLastCaption));
    e_.labelLastCaption->setGeometry(0, 4, 335, 16);
    e_.labelLastHeartrate = makeLabel(e_.viewLastMeasurements, QStringLiteral("labelLastHeartrate"),
                                      AppFonts::light(36), text);
    e_.labelLastHeartrate->setGeometry(0, 24, 167, 48);
    e_.labelLastSpo2 = makeLabel(e_.viewLastMeasurements, QStringLiteral("labelLastSpo2"), AppFonts::light(36), text);
    e_.labelLastSpo2->setGeometry(168, 24, 167, 48);
    auto* lastHrUnit = makeLabel(e_.viewLastMeasurements, QStringLiteral("lastHrUnit"), AppFonts::regular(12), grey);
    lastHrUnit->setText(_q("bpm"));
    lastHrUnit->setGeometry(0, 74, 167, 16);
    auto* lastSpo2Unit = makeLabel(e_.viewLastMeasurements, QStringLiteral("lastSpo2Unit"), AppFonts::regular(12), grey);
    lastSpo2Unit->setText(_q("% SpO2"));
    lastSpo2Unit->setGeometry(168, 74, 167, 16);
    auto* divider = new QWidget(e_.viewLastMeasurements);
    divider->setGeometry(167, 30, 1, 56);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(platform::ui::css(palette_.divider)));
    e_.chartFourierView = new platform::ui::QtLivePulseTraceView(palette_, e_.viewCenter);
    e_.chartFourierView->setObjectName(QStringLiteral("chartFourierView"));
    e_.chartFourierView->hide();
}

// The instruction line and the status line.
void MeasurementScreen::buildStatusLines()
{
    const QColor grey = platform::ui::qColour(palette_.textSecondary);
    e_.labelGrey = makeLabel(this, QStringLiteral("labelGrey"), AppFonts::regular(15), grey);
    e_.labelGrey->setWordWrap(true);
    e_.labelRed = makeLabel(this, QStringLiteral("labelRed"), AppFonts::medium(15), platform::ui::qColour(palette_.brandText));
    // The finger check's advice may take two lines.
    e_.labelRed->setWordWrap(true);
    e_.labelRed->setText(QString());
    anim(e_.labelRed)->setAlpha(0.0);
    // Hidden for real and not by alpha, because paintEvent asks isVisible() to decide whether the
    // hairline needs a gap.
    e_.labelGrade = makeLabel(this, QStringLiteral("labelGrade"), AppFonts::regular(13), grey);
    e_.labelGrade->hide();
}

// START and STOP in one place; STOP hidden until a measurement starts.
void MeasurementScreen::buildStartAndStop()
{
    // Both buttons get the same rectangle in placeChildren, so one of them should be at alpha 0
    // whenever the screen rests. The style here assumes the full height of 54 until the first
    // placement.
    e_.beginButton = new QPushButton(_q("START"), this);
    e_.beginButton->setObjectName(QStringLiteral("beginButton"));
    e_.beginButton->setFont(AppFonts::medium(20));
    e_.beginButton->setStyleSheet(buttonSheet(palette_, true));
    e_.beginButton->setCursor(Qt::PointingHandCursor);
    e_.stopButton = new QPushButton(_q("STOP"), this);
    e_.stopButton->setObjectName(QStringLiteral("stopButton"));
    e_.stopButton->setFont(AppFonts::medium(20));
    e_.stopButton->setStyleSheet(buttonSheet(palette_, false));
    e_.stopButton->setCursor(Qt::PointingHandCursor);
    connect(e_.beginButton, &QPushButton::clicked, this, [this] { beginButtonPush(); });
    connect(e_.stopButton, &QPushButton::clicked, this, [this] { stopButtonPush(); });
    anim(e_.stopButton)->setAlpha(0.0);
}

void MeasurementScreen::buildDiagnosticLine()
{
    // The SpO2 estimator's diagnostic line: written always, shown only when
    // the user asks for diagnostics.
    e_.testLabel = makeLabel(this, QStringLiteral("testLabel"), AppFonts::regular(10), platform::ui::qColour(palette_.textSecondary));
    e_.testLabel->setWordWrap(true);
    e_.testLabel->setAlignment(Qt::AlignCenter);
    e_.testLabel->setVisible(showsDiagnostics());
}

// Below START: which camera films, its picture and its light.
void MeasurementScreen::buildCameraPanel()
{
    // The panel only reports what the user wants; the screen acts on it. A choice goes to
    // chooseCamera, which refuses while a measurement runs and otherwise offers the list afresh.
    e_.cameraPanel = new CameraPanel(palette_, this);
    e_.cameraPanel->onChoice = [this](const capture::ChosenCamera& choice) { chooseCamera(choice); };
    e_.cameraPanel->onRecordingFileWanted = [this] {
        if (!services_.cameraChoosing.pickRecording)
            return;
        // An empty result means no file was picked, and the camera in use then stays.
        if (const auto file = services_.cameraChoosing.pickRecording())
            chooseCamera(capture::ChosenCamera::file(*file));
    };
    e_.cameraPanel->onCheckToggled = [this](bool check) { check ? startLightCheck() : stopLightCheck(); };
    // Stays hidden until offerCameras finds that cameras can be chosen. Until then placeChildren
    // gives its room to the rows.
    e_.cameraPanel->hide();
}

// Places everything for the current size: a 375 wide column centred in the window, with the rows'
// tops taken from MeasurementLayout. It must run again whenever the camera panel appears or goes,
// as offerCameras does, because the panel's height decides how far the rows shrink.
void MeasurementScreen::placeChildren()
{
    const int ox = (width() - kCanvasWidth) / 2;
    // (375 - 30) / 2 is 172 in whole points, so the columns start at 10 and 192 on the canvas.
    const int columnWidth = (kCanvasWidth - 30) / 2;
    const int leftX = ox + 10;
    const int rightX = ox + 20 + columnWidth;
    // isVisibleTo(this) asks whether the panel would be seen if this screen were. isVisible()
    // would be false while the screen itself is not shown yet, and the rows would be laid out
    // without the panel.
    const MeasurementLayout::Below below{e_.cameraPanel->isVisibleTo(this) ? CameraPanel::kHeight : 0, showsDiagnostics()};
    rows_ = MeasurementLayout::forHeight(height(), below);
    setMinimumHeight(MeasurementLayout::minimumHeight(below));

    e_.navBar->setGeometry(0, 0, width(), 64);
    e_.buttonOptions->setGeometry(4, 24, 90, 36);
    e_.buttonHistory->setGeometry(width() - 94, 24, 90, 36);
    e_.buttonCheckboxHeartrate->setGeometry(leftX + 14, rows_.checkboxes, kCheckboxSize + 4, kCheckboxSize + 4);
    e_.labelMeasuringHeartrate->setGeometry(leftX + 48, rows_.checkboxes, columnWidth - 52, kCheckboxSize + 4);
    e_.buttonCheckboxSpo2->setGeometry(rightX + 14, rows_.checkboxes, kCheckboxSize + 4, kCheckboxSize + 4);
    e_.labelMeasuringSpo2->setGeometry(rightX + 48, rows_.checkboxes, columnWidth - 52, kCheckboxSize + 4);
    // At full scale the dial's 160 sits in the column's 172 with 6 on either side.
    const int gaugeWidth = static_cast<int>(std::lround(160 * rows_.gaugeScale));
    e_.viewGaugeHeartrate->setGeometry(leftX + (columnWidth - gaugeWidth) / 2, rows_.gauges, gaugeWidth, rows_.gaugesHeight());
    e_.viewGaugeSpo2->setGeometry(rightX + (columnWidth - gaugeWidth) / 2, rows_.gauges, gaugeWidth, rows_.gaugesHeight());
    placeGaugePanel(e_.viewGaugeHeartrate, rows_.gaugeScale);
    placeGaugePanel(e_.viewGaugeSpo2, rows_.gaugeScale);
    // The view inside keeps its 100 points and is moved instead. At the least centre height of 90
    // the offset would be -5 and is held at -4: the caption, 4 down inside the view, then starts
    // at 0 and the units end at 86.
    e_.viewCenter->setGeometry(ox + 20, rows_.centre, 335, rows_.centreHeight);
    // A shorter centre cuts the last measurement's margins, not its texts.
    e_.viewLastMeasurements->setGeometry(0, std::max(-4, (rows_.centreHeight - 100) / 2), 335, 100);
    // The trace, unlike the view beside it, takes the centre's real height. The display handler in
    // build() asks for points that fit that height.
    e_.chartFourierView->setGeometry((335 - 270) / 2, 0, 270, rows_.centreHeight);
    e_.labelGrey->setGeometry(ox + 20, rows_.instruction, 335, rows_.instructionHeight);
    e_.labelRed->setGeometry(ox + 20, rows_.status, 335, rows_.statusHeight);
    placeGrade();
    // This has to come before the two setGeometry calls below: after them the heights would match
    // and the corners would keep the old radius.
    if (e_.beginButton->height() != rows_.buttonHeight) {
        e_.beginButton->setStyleSheet(buttonSheet(palette_, true, rows_.buttonHeight));
        e_.stopButton->setStyleSheet(buttonSheet(palette_, false, rows_.buttonHeight));
    }
    e_.beginButton->setGeometry(ox + 40, rows_.button, 295, rows_.buttonHeight);
    e_.stopButton->setGeometry(ox + 40, rows_.button, 295, rows_.buttonHeight);
    e_.cameraPanel->setGeometry(ox + 40, rows_.cameraPanel, 295, CameraPanel::kHeight);
    // Below the camera panel where the screen is tall enough for both.
    const int belowStart = e_.cameraPanel->isVisibleTo(this) ? rows_.cameraPanel + CameraPanel::kHeight + 2 : rows_.bottom() + 2;
    // On the 667 canvas without the panel, START ends at 576, so the line takes height() - 32 =
    // 635 and ends at 663. On a shorter screen the second value keeps it from running into what is
    // above.
    e_.testLabel->setGeometry(ox + 10, std::max(height() - 32, belowStart), kCanvasWidth - 20, 28);
}

void MeasurementScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
    // A hairline between the gauges and the centre area, with a gap for
    // the grade when it is shown.
    const QRect hairline((width() - kCanvasWidth) / 2 + 30, rows_.hairline, kCanvasWidth - 60, 1);
    const QColor divider = platform::ui::qColour(palette_.divider);
    if (!e_.labelGrade->isVisible()) {
        painter.fillRect(hairline, divider);
        return;
    }
    // The line is drawn as two pieces. On a 375 wide screen it runs from 30 to 344; a grade 101
    // wide covers 137 to 237, so the pieces are 30 to 131 and 243 to 344. Corner points of a QRect
    // are inclusive, so equal y values give a line one point high.
    const QRect grade = e_.labelGrade->geometry();
    painter.fillRect(QRect(QPoint(hairline.left(), rows_.hairline), QPoint(grade.left() - kGradeGap, rows_.hairline)), divider);
    painter.fillRect(QRect(QPoint(grade.right() + kGradeGap, rows_.hairline), QPoint(hairline.right(), rows_.hairline)), divider);
}

// Gives, for example, "Quality: fair · weak pulse". A grade that is neither good nor fair reads as
// poor, and a first concern without an entry in the table adds no words.
QString MeasurementScreen::gradeText(const processing::ResultQuality& quality)
{
    static constexpr std::pair<processing::QualityConcern, const char*> kConcernWords[] = {
        {processing::QualityConcern::FewBeats, N_("few beats seen")},   {processing::QualityConcern::IrregularBeats, N_("irregular beats")},
        {processing::QualityConcern::RateDisagrees, N_("beats off the rate")}, {processing::QualityConcern::RateChanged, N_("pulse changed")},
        {processing::QualityConcern::WeakPulse, N_("weak pulse")},      {processing::QualityConcern::Moved, N_("finger moved")},
        {processing::QualityConcern::Clipped, N_("light clipped")},
        {processing::QualityConcern::BeatsUncounted, N_("beats not all counted")},
    };
    const char* grade = quality.grade == processing::QualityGrade::Good   ? N_("good")
                        : quality.grade == processing::QualityGrade::Fair ? N_("fair")
                                                              : N_("poor");
    QString text = _q("Quality: ") + _q(grade);
    // The first concern is enough to say why; the detail view has the rest.
    if (!quality.concerns.empty())
        for (const auto& [concern, words] : kConcernWords)
            if (concern == quality.concerns.front())
                text += QString::fromUtf8(" \xC2\xB7 ") + _q(words);
    return text;
}

// The text is set before placeGrade, which measures it. update() then repaints the hairline with
// its gap, since showing the label does not by itself repaint the whole line.
void MeasurementScreen::showGrade(const processing::ResultQuality& quality)
{
    e_.labelGrade->setText(gradeText(quality));
    QPalette palette = e_.labelGrade->palette();
    palette.setColor(QPalette::WindowText, platform::ui::qColour(quality.grade == processing::QualityGrade::Poor ? palette_.brandText
                                                                                       : palette_.textSecondary));
    e_.labelGrade->setPalette(palette);
    placeGrade();
    e_.labelGrade->show();
    update();
}

// showStarting calls this, so a grade stays beside its result until the next measurement begins.
// The repaint closes the gap in the hairline.
void MeasurementScreen::hideGrade()
{
    e_.labelGrade->hide();
    update();
}

// Centred on the hairline, as wide as its text.
void MeasurementScreen::placeGrade()
{
    const int textWidth = e_.labelGrade->fontMetrics().horizontalAdvance(e_.labelGrade->text()) + 2;
    const int labelWidth = std::min(textWidth, kCanvasWidth - 60 - 2 * kGradeGap);
    e_.labelGrade->setGeometry((width() - labelWidth) / 2, rows_.hairline - 9, labelWidth, 18);
}

void MeasurementScreen::setText(const std::string& text) { e_.testLabel->setText(QString::fromStdString(text)); }

void MeasurementScreen::setCheckboxImage(QPushButton* button, bool marked)
{
    const QString name = QString::fromLatin1(marked ? kCheckboxMarked : kCheckboxUnmarked);
    // The image depends on the palette's scheme as well as on the mark. The file name goes into a
    // property, so the mark can be read from the button without comparing pictures.
    button->setIcon(QIcon(ImageResources::image(name, kCheckboxSize, palette_.scheme)));
    button->setProperty("imageName", name);
}

// ---- lifecycle ----

void MeasurementScreen::build()
{
    // Finishes what the constructor left out: the dials' look, the notifications, the trace's
    // drawing, the camera and the session. It relies on the widgets being there already.
    LUMITRA_DEBUG("Main: built");
    const std::string& model = services_.deviceRow;
    // Kept in a member because each method that writes a value sets the font again, in a light or
    // a medium weight, at this size.
    labelValuesFontSize_ = (model == "iphone4" || model == "iphone4s") ? 20.0f : 25.0f;
    e_.labelHeartrate->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Light"), labelValuesFontSize_));
    e_.labelSpo2->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Light"), labelValuesFontSize_));

    runHeartrate_ = true;
    runSpo2_ = true;
    setCheckboxImage(e_.buttonCheckboxHeartrate, true);
    setCheckboxImage(e_.buttonCheckboxSpo2, true);

    e_.gaugeHR->applyMeasurementLook(kHeartrateDial.minValue, kHeartrateDial.maxValue, kHeartrateDial.divisions);
    e_.gaugeSpo2->applyMeasurementLook(kSpo2Dial.minValue, kSpo2Dial.maxValue, kSpo2Dial.divisions);
    e_.circleprogressHeartrate->applyMeasurementLook();
    e_.circleprogressSpo2->applyMeasurementLook();

    // The centre is optional. Without it both tokens keep their initial value and the destructor
    // has nothing to remove.
    if (platform::foundation::NotificationCenter* center = services_.notifications) {
        backgroundToken_ = center->addObserver("didEnterBackground", [this] { didEnterBackground(); });
        activeToken_ = center->addObserver("didBecomeActive", [this] { didBecomeActive(); });
    }

    // Runs when the trace wants drawing, as after FrameMeasured has added a point. The points are
    // asked for at the view's present height, so a resized centre is followed at the next drawing.
    trace_.setNeedsDisplayHandler([this] {
        platform::ui::QtLivePulseTraceView& view = *e_.chartFourierView;
        QPolygonF polyline;
        for (const capture::TracePoint& point : trace_.wavePoints(view.height()))
            polyline << QPointF(point.x, point.y);
        view.setPolyline(std::move(polyline));
    });
    // offerCameras needs `camera_` to say which one is filming, so the camera is made first.
    makeCameraAndSession();
    offerCameras();

    // Whether the notes are due is decided now, and they are shown half a second later. The timer
    // is bound to this screen, so nothing is called if the screen is gone by then.
    if (services_.isReleaseNotesDue && services_.isReleaseNotesDue() && services_.showRemoteReleaseNotesView)
        QTimer::singleShot(500, this, [this] { services_.showRemoteReleaseNotesView(*this); });

    // One way or the other: when hasFirstTimeNotePopup says yes, setupHK runs and the introduction
    // does not; otherwise the introduction is shown, if there is one.
    if (services_.hasFirstTimeNotePopup && services_.hasFirstTimeNotePopup()) {
        if (services_.setupHK)
            services_.setupHK();
    } else if (services_.showIntro) {
        services_.showIntro(*this);
    }
}

// Makes the camera, the traces and the session, and fills the warnings that sayPendingWarnings
// says later. It runs from build() and again from chooseCamera, which has dropped the old three by
// then.
void MeasurementScreen::makeCameraAndSession()
{
    if (services_.makeCamera)
        camera_ = services_.makeCamera();
    if (!services_.settings || !services_.heartrateProcessing || !services_.spo2Processing ||
        !camera_ || !services_.recorder || !services_.alerts || !services_.runAfter) {
        // `session_` stays null on this path, and so do the traces. The screen still works for
        // history and settings, since the methods that use the session test it first.
        LUMITRA_ERROR("Main: the measurement services are incomplete; START is unavailable");
        e_.beginButton->setEnabled(false);
    } else {
        // The session is handed the traces, so they are made before it, and chooseCamera drops
        // them after it.
        data_ = std::make_unique<measurement::MeasurementTraces>(*services_.settings);
        session_ = std::make_unique<measurement::MeasurementSession>(measurement::MeasurementSession::Parts{
            *services_.settings,
            *data_,
            *services_.heartrateProcessing,
            *services_.spo2Processing,
            *camera_,
            services_.runAfter,
            [this] {
                // With no way to ask, the answer is Denied, so the session is told the camera may
                // not be used instead of being let through.
                const auto status = services_.cameraAccess.authorizationStatus
                                        ? services_.cameraAccess.authorizationStatus()
                                        : platform::camera::AuthorizationStatus::Denied;
                return measurement::isCameraAllowed(status);
            },
            services_.now,
            this,
            [this]() -> processing::ShownSpo2 {
                if (services_.shownSpo2 && camera_)
                    return services_.shownSpo2(*camera_);
                // Without a source for this camera, the values come from the settings' SpO2 row
                // with nothing added to it.
                return processing::ShownSpo2::forRow(services_.settings->spo2(), std::nullopt);
            },
        });
        // A new session must take over the checkboxes' state: after a change of camera they still
        // show what the user chose before.
        session_->runHeartrate = runHeartrate_;
        session_->runSpo2 = runSpo2_;
        // With the sample recording the recorder is not made an observer, so a finished
        // measurement leaves no record. showEnd uses the same flag to say so on the status line.
        demonstration_ = services_.cameraIsDemonstration && services_.cameraIsDemonstration(*camera_);
        if (!demonstration_)
            session_->addObserver(measurement::recordingObserver(*services_.recorder));
        // Keep this after the recorder's observer: on the end event showFinished reads the newest
        // record from the history, and it can find this measurement's only if it has been stored
        // by then.
        session_->addObserver([this](const measurement::MeasurementEvent& event) { onMeasurementEvent(event); });
        if (services_.setLevelsSink)
            services_.setLevelsSink(*camera_, *session_);
        // Said once this screen is in front, so that the introduction does not cover it.
        pendingCameraProblem_ = services_.cameraProblem ? services_.cameraProblem(*camera_) : std::string();
        // Only kept here. An empty text means there is nothing to say.
        pendingSettingsProblem_ = services_.settings->problem();
        // Pictures reach the panel until the session is done. Later ones are dropped, so that they
        // do not fill the panel again after the end has cleared it.
        if (services_.cameraChoosing.watchPictures)
            services_.cameraChoosing.watchPictures(*camera_, [this](platform::media::PixelBuffer& pixels) {
                if (session_ && !session_->isDone())
                    e_.cameraPanel->showPicture(pixels);
            });
    }

}

void MeasurementScreen::offerCameras()
{
    // Choosing needs both a way to choose and a way to tell what is filming now. If either is
    // missing, or there is no camera, the panel goes and the rows get its room.
    const auto& choosing = services_.cameraChoosing;
    if (!choosing.choose || !choosing.filming || !camera_) {
        e_.cameraPanel->hide();
        placeChildren(); // the rows take the panel's room
        return;
    }
    std::vector<CameraPanel::Entry> entries;
    if (choosing.machineCameras)
        for (const auto& device : choosing.machineCameras())
            entries.push_back({QString::fromStdString(device->localizedName()), capture::ChosenCamera::machine(device->uniqueId())});
    entries.push_back({_q("the sample recording"), capture::ChosenCamera::sample()});
    // The list holds the machine's cameras, then the sample, then a recording only if one is
    // filming now. The last entry is needed because the panel is told to select `filming`, and a
    // picked file is in neither of the other groups.
    const capture::ChosenCamera filming = choosing.filming(*camera_);
    if (filming.kind == capture::ChosenCamera::Kind::Recording)
        entries.push_back({_q("recording %1").arg(QString::fromStdString(filming.recording.filename().string())), filming});
    e_.cameraPanel->offer(entries, filming);
    e_.cameraPanel->show();
    placeChildren(); // the rows make room for the panel
}

// Changes the camera by building everything that depends on it again. It does nothing during a
// measurement, as that would take the camera away from the running session.
void MeasurementScreen::chooseCamera(const capture::ChosenCamera& choice)
{
    if (isBusy() || !services_.cameraChoosing.choose)
        return;
    // The preview was made from the present camera, so it goes before that camera does. The choice
    // is then passed on before makeCameraAndSession asks for a new camera.
    stopLightCheck();
    services_.cameraChoosing.choose(choice);
    // The session films with the camera object: both go, the session first.
    session_.reset();
    data_.reset();
    camera_.reset();
    // The new session has not been started, and a session is not done before its first START. Left
    // at true, this flag would make isBusy() report a measurement and block the next choice.
    started_ = false;
    makeCameraAndSession();
    offerCameras();
    e_.cameraPanel->clear();
    showIdleControls();
    // The new camera may have brought its own problem. The screen is already in front, so shown()
    // will not come to say it.
    sayPendingWarnings();
}

// Films with a camera object of its own, kept in `preview_`, so the session is not involved. It
// refuses while a measurement runs or a check is already on.
void MeasurementScreen::startLightCheck()
{
    if (isBusy() || preview_ || !camera_ || !services_.cameraChoosing.makePreviewCamera)
        return;
    preview_ = services_.cameraChoosing.makePreviewCamera(*camera_);
    // Set before filming starts, so that the first picture is not missed.
    preview_->setPictureObserver([this](platform::media::PixelBuffer& pixels) { e_.cameraPanel->showPicture(pixels); });
    e_.cameraPanel->clear();
    if (!preview_->startRecording()) {
        // The reason is read from the preview, so it has to be fetched before the reset below.
        e_.cameraPanel->showProblem(previewProblemText(preview_->startProblem()));
        preview_.reset();
        return;
    }
    // Only after filming has started; on the failing path the light is never touched.
    preview_->switchTorchAndFlashOn();
    e_.cameraPanel->setChecking(true);
}

// Does nothing when no check is running, so callers need not ask. It runs before a measurement, a
// change of camera and leaving the screen, which all need the check's camera released.
void MeasurementScreen::stopLightCheck()
{
    if (!preview_)
        return;
    preview_->stopRecording();
    preview_.reset();
    e_.cameraPanel->setChecking(false);
}

// Puts the screen back to its idle state each time it comes forward. A session still there is
// stopped first, so that showReady has the last word on the controls and the dials.
void MeasurementScreen::aboutToShow(bool)
{
    LUMITRA_DEBUG("Main: about to show");
    if (navigator())
        navigator()->setMouseBackPops(false);
    if (session_)
        stopSession();
    e_.navBar->setText(QStringLiteral("Lumitra"));
    // Asked again here because the choice may have changed while another screen was in front.
    e_.testLabel->setVisible(showsDiagnostics());
    showReady();
    // The keyboard starts on START.
    e_.beginButton->setFocus();
}

void MeasurementScreen::shown(bool)
{
    LUMITRA_DEBUG("Main: shown (camera request)");
    // Waits for the screen to be in front, as a pop-up made during build() could end up under the
    // introduction.
    sayPendingWarnings();
    cameraRequest();
}

// Leaving early keeps both texts, so they are said at a later call. Once past that test they are
// cleared whether or not they were shown, and the prefixes keep a camera problem and a settings
// problem with the same words apart in the shared list.
void MeasurementScreen::sayPendingWarnings()
{
    // Not under the introduction, which would cover them.
    if (navigator() && !navigator()->modals().empty())
        return;
    if (!pendingCameraProblem_.empty() && services_.shownWarnings->firstShowing("camera: " + pendingCameraProblem_))
        platform::ui::showAlertWithTitle(_("Recording not used"), pendingCameraProblem_, "warning", services_.alerts);
    pendingCameraProblem_.clear();
    // `alerts` needs no test here: the settings problem is filled only where makeCameraAndSession
    // has found all its services, the alerts among them.
    if (!pendingSettingsProblem_.empty() && services_.shownWarnings->firstShowing("settings: " + pendingSettingsProblem_))
        services_.alerts->showPopup(unusableSettingsPopup(pendingSettingsProblem_));
    pendingSettingsProblem_.clear();
}

// Neither the check nor a measurement may go on filming behind another screen.
void MeasurementScreen::aboutToHide(bool)
{
    LUMITRA_DEBUG("Main: about to hide");
    stopLightCheck();
    if (session_)
        stopSession();
}

void MeasurementScreen::childrenPlaced()
{
    // Half the height makes the square a circle: 32 for the full 64, 17.5 for a ring shrunk to 35.
    // It must follow the placement, which sets the height.
    for (platform::ui::CircularProgressBar* bar : {e_.circleprogressHeartrate, e_.circleprogressSpo2})
        bar->setCornerRadius(bar->height() / 2.0);
}

void MeasurementScreen::prepareTransition(const QString& identifier, platform::ui::ScreenController*)
{
    LUMITRA_DEBUG("segue, %s", identifier.toUtf8().constData());
}

// Besides showing the line, this decides in placeChildren whether 32 points are kept for it, so
// both must ask the same question.
bool MeasurementScreen::showsDiagnostics() const
{
    return services_.diagnostics && services_.diagnostics->shown();
}

// The session is not done before its first START either.
bool MeasurementScreen::isBusy() const { return started_ && session_ && !session_->isDone(); }

// Stops the measurement but leaves the controls; didBecomeActive puts them back to idle when the
// app returns.
void MeasurementScreen::didEnterBackground()
{
    LUMITRA_DEBUG("Main (didEnterBackground): entering background");
    if (session_)
        stopSession();
}

void MeasurementScreen::didBecomeActive()
{
    LUMITRA_DEBUG("Main (didBecomeActive): back from background");
    showReady();
}

// The full name is needed: inside the class, plain cameraRequest would mean this method and not
// the function in the measurement namespace.
void MeasurementScreen::cameraRequest() { lumitra::measurement::cameraRequest(services_.cameraAccess); }

// ---- user actions ----

void MeasurementScreen::beginButtonPush()
{
    if (!session_)
        return;
    // The measurement takes the camera over from the check, and the panel
    // goes on checking its frames.
    stopLightCheck();
    // Set before start(), so that anything start() calls back into can already find the screen
    // busy.
    started_ = true;
    session_->start();
}

// Only asks the session to stop. The controls change when MeasurementEnded arrives with the
// reason, through showEnd.
void MeasurementScreen::stopButtonPush()
{
    if (session_)
        session_->stop();
}

// The screen keeps its own copy of the choice, because the session can be missing or be replaced;
// the line at the end keeps the two in step.
void MeasurementScreen::buttonCheckboxSpo2Tapped()
{
    LUMITRA_DEBUG("hitting spo2 checkbox");
    toggleSelection(runSpo2_, e_.buttonCheckboxSpo2, e_.viewGaugeSpo2);
    if (session_)
        session_->runSpo2 = runSpo2_;
}

void MeasurementScreen::buttonCheckboxHeartrateTapped()
{
    toggleSelection(runHeartrate_, e_.buttonCheckboxHeartrate, e_.viewGaugeHeartrate);
    if (session_)
        session_->runHeartrate = runHeartrate_;
}

// Takes the flag by reference, so one body serves both quantities. Both may be switched off:
// nothing prevents it here, and START is then refused with a pop-up.
void MeasurementScreen::toggleSelection(bool& selected, QPushButton* checkbox, QWidget* gaugePanel)
{
    selected = !selected;
    setCheckboxImage(checkbox, selected);
    anim(gaugePanel)->run(selected ? QStringLiteral("zoomIn") : QStringLiteral("zoomOut"));
}

void MeasurementScreen::navigationChanged()
{
    // Hidden when the navigator redirects "results". Without a navigator it stays.
    e_.buttonHistory->setVisible(!navigator() || !navigator()->isRedirected(QStringLiteral("results")));
}

// Covers changes made outside a measurement, such as a record removed from the history while this
// screen exists.
void MeasurementScreen::storeChanged()
{
    // A measurement shows its own end as it comes.
    if (!isBusy())
        showLastValues();
}

// The options button and Ctrl+, come here as well, just as the history button and Ctrl+H come to
// swipeRight.
void MeasurementScreen::swipeLeft()
{
    LUMITRA_DEBUG("swipeLeft");
    runTransition(QStringLiteral("settings"));
}

void MeasurementScreen::swipeRight()
{
    LUMITRA_DEBUG("swipeRight");
    runTransition(QStringLiteral("results"));
}

// ---- states ----

void MeasurementScreen::resetGaugesAndValues(bool animated)
{
    // Clears the values but not the dial's scale: a heart rate dial that showOnDial has stretched
    // keeps its ends until the next value sets them.
    e_.gaugeHR->setValue(0, animated);
    e_.gaugeSpo2->setValue(0, animated);
    e_.circleprogressHeartrate->setProgress(0, animated);
    e_.circleprogressSpo2->setProgress(0, animated);
    showHeartrateDefault();
    showSpo2Default();
}

// Writes the newest record into the centre and returns whether a text changed. showFinished uses
// the answer to zoom the numbers only when there is something new.
bool MeasurementScreen::showLastValues()
{
    const auto newest = services_.newestRecord ? services_.newestRecord() : std::nullopt;
    // 0 is what a record holds for a side it did not measure.
    const auto shown = [&newest](double history::MeasurementRecord::*value) {
        // Takes the field as a pointer to member, so both sides share one rule: no record, or a
        // value of 0, reads "--".
        return newest && (*newest).*value > 0 ? valueText(static_cast<float>((*newest).*value)) : QStringLiteral("--");
    };
    QString caption = _q(kLastCaption);
    if (newest && newest->date)
        caption += QStringLiteral(" \u00b7 ") +
                   QString::fromStdString(history::DeviceDateFormatter::mediumDateShortTime(services_.locale).format(*newest->date));
    // Compared before the labels are overwritten. The caption counts too, so a new record with the
    // same two numbers but another date is still a change.
    const bool changed = caption != e_.labelLastCaption->text() ||
                         shown(&history::MeasurementRecord::heartrate) != e_.labelLastHeartrate->text() ||
                         shown(&history::MeasurementRecord::spo2) != e_.labelLastSpo2->text();
    e_.labelLastCaption->setText(caption);
    e_.labelLastHeartrate->setText(shown(&history::MeasurementRecord::heartrate));
    e_.labelLastSpo2->setText(shown(&history::MeasurementRecord::spo2));
    return changed;
}

// Marks the captions of what is being measured. SpO2 is left out when it is withheld, so
// showSpo2Withheld must have run before this; the Started event sees to that.
void MeasurementScreen::startLightSweeps()
{
    if (runHeartrate_)
        platform::ui::LightSweepEffect::of(e_.labelMeasuringHeartrate, palette_)->start();
    if (runSpo2_ && !spo2Withheld_)
        platform::ui::LightSweepEffect::of(e_.labelMeasuringSpo2, palette_)->start();
}

void MeasurementScreen::stopMeasuringEffects()
{
    // Both are stopped, whichever were started, so the caller need not know what was selected.
    platform::ui::LightSweepEffect::of(e_.labelMeasuringHeartrate, palette_)->stop();
    platform::ui::LightSweepEffect::of(e_.labelMeasuringSpo2, palette_)->stop();
}

void MeasurementScreen::showCameraStandIn()
{
    // Between measurements the status line is free: it says when a
    // recording measures instead of a camera.
    const std::string standIn =
        camera_ && services_.cameraStandIn ? services_.cameraStandIn(*camera_) : std::string();
    if (standIn.empty())
        return;
    // A long file name gives way in its middle, keeping its start and type.
    const QString text = _q("Camera: ") + QString::fromStdString(standIn);
    // Shortened to the label's present width, so the rows must have been placed before. The full
    // name is not kept anywhere on the label.
    e_.labelRed->setText(e_.labelRed->fontMetrics().elidedText(text, Qt::ElideMiddle, e_.labelRed->width()));
    anim(e_.labelRed)->setAlpha(1.0);
}

// START and STOP take each other's place, and the keyboard goes with them.
void MeasurementScreen::handOverFocus(QPushButton* from, QPushButton* to)
{
    // focusWidget() of the window still names the button while a pop-up has the keyboard, where
    // hasFocus() would say no. If the focus was on some other element, it is left there.
    if (window()->focusWidget() == from)
        to->setFocus();
}

// START ready, the checkboxes and the idle instruction, at once.
void MeasurementScreen::showIdleControls()
{
    // Sets alpha values directly and runs no animation, which suits a screen that is only just
    // appearing.
    e_.buttonCheckboxHeartrate->show();
    e_.buttonCheckboxSpo2->show();
    anim(e_.beginButton)->setAlpha(1.0);
    anim(e_.stopButton)->setAlpha(0.0);
    handOverFocus(e_.stopButton, e_.beginButton);
    e_.labelGrey->setText(_q(kInstructionIdle));
    anim(e_.labelGrey)->setAlpha(1.0);
    // Clears the status line first; showCameraStandIn then brings it back only if a recording
    // stands in for the camera. In the other order the name would be hidden at once.
    anim(e_.labelRed)->setAlpha(0.0);
    showCameraStandIn();
}

// Resets the dials without animation and puts the last record back in the centre. Both coming to
// the front and returning from the background end here.
void MeasurementScreen::showReady()
{
    e_.chartFourierView->hide();
    e_.viewLastMeasurements->show();
    showIdleControls();
    resetGaugesAndValues(false);
    showLastValues();
}

void MeasurementScreen::showStarting()
{
    hideGrade();
    e_.chartFourierView->hide();
    e_.viewLastMeasurements->show();
    // With the boxes gone, the selection cannot change by a tap while the measurement runs; each
    // way of ending shows them again.
    e_.buttonCheckboxHeartrate->hide();
    e_.buttonCheckboxSpo2->hide();
    // The two share one place, so STOP fades in only once START has faded out, and the focus moves
    // at the same moment.
    anim(e_.beginButton)->run(QStringLiteral("fadeOut"), platform::ui::AnimationForm::Plain, [this] {
        anim(e_.stopButton)->run(QStringLiteral("fadeIn"));
        handOverFocus(e_.beginButton, e_.stopButton);
    });
    e_.labelGrey->setText(_q(kInstructionCover));
    anim(e_.labelGrey)->setAlpha(1.0);
    e_.labelRed->setText(_q(kStatusStarting));
    anim(e_.labelRed)->setAlpha(1.0);
    resetGaugesAndValues(true);
    const QPoint origin = e_.stopButton->geometry().topLeft();
    LUMITRA_DEBUG("TAPPED START stopbutton x: %.0f y: %.0f", static_cast<double>(origin.x()),
                 static_cast<double>(origin.y()));
    LUMITRA_DEBUG("stopbutton x: %.0f y: %.0f", static_cast<double>(origin.x()), static_cast<double>(origin.y()));
}

void MeasurementScreen::showMeasuring()
{
    // The countdown's pop-up hands the keyboard back to START, now STOP.
    handOverFocus(e_.beginButton, e_.stopButton);
    // The old text slides out before the new one is set. `advice_` is read in the callback and not
    // when the slide begins, so advice that arrives meanwhile is the one shown.
    anim(e_.labelRed)->run(QStringLiteral("slideLeft"), platform::ui::AnimationForm::To, [this] {
        e_.labelRed->setText(QString::fromUtf8(signalAdviceText(advice_).status));
        anim(e_.labelRed)->run(QStringLiteral("slideRight"));
    });
    startLightSweeps();
}

void MeasurementScreen::showLiveTrace()
{
    // The swap happens while the centre is zoomed out, where it is not seen.
    anim(e_.viewCenter)->run(QStringLiteral("zoomOut"), platform::ui::AnimationForm::To, [this] {
        // A measurement that ended during the zoom keeps its last values.
        if (session_ && session_->isDone()) {
            // The centre is zoomed out at this point, so it has to come back even though nothing
            // was swapped.
            anim(e_.viewCenter)->run(QStringLiteral("zoomIn"));
            return;
        }
        e_.chartFourierView->show();
        e_.viewLastMeasurements->hide();
        anim(e_.viewCenter)->run(QStringLiteral("zoomIn"));
    });
}

// Leaves the dials, rings and values as they are, since they hold the result; showStopped, by
// contrast, resets them.
void MeasurementScreen::showFinished()
{
    anim(e_.viewCenter)->run(QStringLiteral("zoomOut"), platform::ui::AnimationForm::To, [this] {
        e_.chartFourierView->hide();
        e_.viewLastMeasurements->show();
        anim(e_.viewCenter)->run(QStringLiteral("zoomIn"));
    });
    e_.buttonCheckboxHeartrate->show();
    e_.buttonCheckboxSpo2->show();
    // START comes in from the callback, after STOP has left the place they share, and the focus
    // moves with it.
    anim(e_.stopButton)->run(QStringLiteral("slideUp"), platform::ui::AnimationForm::To, [this] {
        anim(e_.beginButton)->run(QStringLiteral("slideUp"));
        handOverFocus(e_.stopButton, e_.beginButton);
    });
    e_.labelGrey->setText(_q(kInstructionIdle));
    anim(e_.labelGrey)->run(QStringLiteral("fadeIn"));
    e_.labelRed->setText(_q(kStatusFinished));
    anim(e_.labelRed)->run(QStringLiteral("fadeIn"));
    // The record this measurement stored, if it was stored: the panel reads
    // the history rather than the values on screen.
    if (!showLastValues())
        return;
    // Reached only when showLastValues changed a text. When the newest record is the same as
    // before, the panel stays still.
    for (QLabel* label : {e_.labelLastHeartrate, e_.labelLastSpo2})
        anim(label)->run(QStringLiteral("zoomIn"));
}

// showFinished writes FINISHED on the status line, so the reason must be set after it.
void MeasurementScreen::showFinishedWithoutSpo2(const std::string& reason)
{
    showFinished();
    e_.labelRed->setText(QString::fromStdString(reason));
}

// An empty reason brings the plain unit back, which clears what an earlier measurement wrote
// there. The flag stays for startLightSweeps.
void MeasurementScreen::showSpo2Withheld(std::optional<processing::Spo2Withheld> reason)
{
    spo2Withheld_ = reason.has_value();
    e_.labelSpo2Unit->setText(reason ? QString::fromUtf8(spo2WithheldText(*reason).gauge) : _q(kSpo2Unit));
}

// Serves the weak signal, the missing pulse and the failed camera alike; showNoPulse adds its own
// words.
void MeasurementScreen::showStoppedForWeakSignal()
{
    showIdleControls();
    stopMeasuringEffects();
}

void MeasurementScreen::showNoPulse(processing::PulseCheck check)
{
    showStoppedForWeakSignal();
    // Must follow the call above, which hides the status line on its way to the idle state.
    e_.labelRed->setText(QString::fromUtf8(signalAdviceText(check).status));
    anim(e_.labelRed)->setAlpha(1.0);
}

// While measuring, the status line says what the frames show on the lens,
// and the instruction above it what to do about it.
void MeasurementScreen::showSignalAdvice(processing::PulseCheck check)
{
    // Kept even when the method returns just below, because showMeasuring reads it once its slide
    // has ended.
    advice_ = check;
    if (!session_ || session_->isDone())
        return;
    const SignalAdviceText text = signalAdviceText(check);
    e_.labelRed->setText(QString::fromUtf8(text.status));
    anim(e_.labelRed)->setAlpha(1.0);
    e_.labelGrey->setText(QString::fromUtf8(text.instruction));
    anim(e_.labelGrey)->setAlpha(1.0);
}

// showStopped leaves the status line's text alone, so it is set here.
void MeasurementScreen::showRecordingEnded()
{
    showStopped();
    e_.labelRed->setText(_q(kStatusRecordingEnded));
}

// For an end without a result: the dials go back to zero and the centre swaps at once, without the
// zoom showFinished uses.
void MeasurementScreen::showStopped()
{
    e_.chartFourierView->hide();
    e_.viewLastMeasurements->show();
    e_.buttonCheckboxHeartrate->show();
    e_.buttonCheckboxSpo2->show();
    anim(e_.stopButton)->run(QStringLiteral("slideUp"), platform::ui::AnimationForm::To, [this] {
        anim(e_.beginButton)->run(QStringLiteral("slideUp"));
        handOverFocus(e_.stopButton, e_.beginButton);
    });
    e_.labelGrey->setText(_q(kInstructionIdle));
    anim(e_.labelGrey)->run(QStringLiteral("fadeIn"));
    anim(e_.labelRed)->run(QStringLiteral("fadeIn"), platform::ui::AnimationForm::To);
    resetGaugesAndValues(true);
    stopMeasuringEffects();
}

// The caller must have tested `session_`. The sweeps and the panel are reset here directly, so
// leaving the screen or going to the background does not depend on an end event coming back.
void MeasurementScreen::stopSession()
{
    session_->stopRunning();
    stopMeasuringEffects();
    e_.cameraPanel->setMeasuring(false);
}

// ---- what the session tells ----

void MeasurementScreen::onMeasurementEvent(const measurement::MeasurementEvent& event)
{
    using namespace measurement::measurement_event;
    // std::visit has to find a handler for each kind of event, which is why EstimateRejected has
    // an empty one. A new kind of event needs its handler here.
    std::visit(measurement::EventHandlers{
                   [&](const StartRefused& refused) {
                       services_.alerts->showPopup(startRefusedPopup(refused.reason, refused.problem));
                   },
                   [&](const Started& started) {
                       // The order matters in places. The check gives up its camera first, and the
                       // trace and the advice are cleared so that nothing of the last measurement
                       // shows. showSpo2Withheld rewrites the unit, so the "calibrated" text can
                       // only come after it.
                       stopLightCheck();
                       e_.cameraPanel->clear();
                       e_.cameraPanel->setMeasuring(true);
                       trace_.reset();
                       advice_ = processing::PulseCheck::Collecting;
                       showSpo2Withheld(started.spo2Withheld);
                       if (started.spo2Calibrated)
                           e_.labelSpo2Unit->setText(_q("% SpO2, calibrated"));
                       showStarting();
                   },
                   [&](const CountdownStarted& countdown) {
                       // The pop-up may close after the screen is gone, so the callback holds a
                       // QPointer, which turns null then, and not `this`. The session is tested
                       // too, as it can be missing.
                       services_.alerts->showPopup(countdownPopup(countdown.seconds, [screen = QPointer(this)] {
                           if (screen && screen->session_)
                               screen->session_->countdownFinished();
                       }));
                   },
                   [&](const MeasuringStarted&) { showMeasuring(); },
                   [&](const FrameMeasured& frame) {
                       trace_.addDataPoint(frame.pulse);
                       trace_.updateChart();
                   },
                   [&](const TraceReady&) { showLiveTrace(); },
                   [&](const EstimateAccepted& accepted) {
                       // A running estimate moves the number, the dial and the ring together. The
                       // number is the session's median, not the latest single estimate.
                       if (accepted.side == measurement::MeasuredSide::Heartrate) {
                           showHeartrate(accepted.median);
                           setHeartrateGauge(accepted.median, true);
                           setHeartrateProgress(accepted.progress, true);
                       } else {
                           showSpo2(accepted.median);
                           setSpo2Gauge(accepted.median, true);
                           setSpo2Progress(accepted.progress, true);
                       }
                   },
                   [&](const EstimateRejected&) {},
                   [&](const ValueLost& lost) {
                       // Only the number turns to "--"; the dial and the ring keep their last
                       // place.
                       lost.side == measurement::MeasuredSide::Heartrate ? showHeartrateDefault() : showSpo2Default();
                   },
                   [&](const SignalAdvice& advice) { showSignalAdvice(advice.check); },
                   [&](const SideFinished& finished) {
                       // showFinalHeartrate comes last because it sets the medium weight over the
                       // light one that showHeartrate has just set. The ring is not touched here
                       // and keeps the last progress it was given.
                       if (finished.side == measurement::MeasuredSide::Heartrate) {
                           showHeartrate(finished.value);
                           setHeartrateGauge(finished.value, true);
                           showFinalHeartrate(finished.value);
                       } else {
                           showSpo2(finished.value);
                           setSpo2Gauge(finished.value, true);
                           showFinalSpo2(finished.value);
                       }
                   },
                   [&](const MeasurementEnded& ended) {
                       // The panel is released before showEnd, so each reason for ending finds it
                       // already cleared.
                       e_.cameraPanel->setMeasuring(false);
                       e_.cameraPanel->clear();
                       showEnd(ended);
                   },
               },
               event);
}

// Turns the reason into the controls, the status line, the grade and a pop-up, in that order.
// Later steps write over earlier ones on the status line.
void MeasurementScreen::showEnd(const measurement::measurement_event::MeasurementEnded& ended)
{
    // The pop-up's button may be pressed long after this method has returned, so the screen is
    // held by a QPointer and tested first.
    const auto showFaq = [screen = QPointer(this)] {
        if (screen && screen->services_.showFaq)
            screen->services_.showFaq(*screen);
    };
    // Handled apart and left early, with the title alert before the pop-up. endedPopup has a case
    // for this reason too, so going on to the end would show the same pop-up twice.
    if (ended.reason == measurement::MeasurementEnd::CameraFailed) {
        if (const char* title = cameraProblemTitle(ended.cameraProblem))
            services_.alerts->showOkAlert("", title);
        services_.alerts->showPopup(cameraFailedPopup());
        showStoppedForWeakSignal();
        return;
    }
    stopMeasuringEffects();
    // True when this end would have stored a record but the sample recording was filming, so the
    // user is told why the history has not changed.
    const bool nothingStored = demonstration_ && measurement::isStored(ended.reason);
    switch (ended.reason) {
    case measurement::MeasurementEnd::Finished:
        // SpO2 can be withheld from the start while the heart rate finishes normally. The status
        // line then gives that reason in place of FINISHED.
        if (ended.spo2Withheld)
            showFinishedWithoutSpo2(spo2WithheldText(*ended.spo2Withheld).status);
        else
            showFinished();
        break;
    case measurement::MeasurementEnd::Spo2Unmeasurable:
    case measurement::MeasurementEnd::Spo2TooLate: showFinishedWithoutSpo2(spo2GivenUpText(ended.reason)); break;
    case measurement::MeasurementEnd::Stopped: showStopped(); break;
    case measurement::MeasurementEnd::WeakSignal: showStoppedForWeakSignal(); break;
    case measurement::MeasurementEnd::NoPulse: showNoPulse(ended.check); break;
    case measurement::MeasurementEnd::SourceEnded: showRecordingEnded(); break;
    case measurement::MeasurementEnd::CameraFailed: break;
    }
    // After the switch, whose methods write their own text on this line.
    if (nothingStored)
        e_.labelRed->setText(_q(kStatusDemonstration));
    // A grade belongs to a result, so it needs both a quality and an end of the kind that is
    // stored. The sample recording gets one as well, as the test is on the reason alone.
    if (ended.quality && measurement::isStored(ended.reason))
        showGrade(*ended.quality);
    if (auto popup = endedPopup(ended, showFaq))
        services_.alerts->showPopup(std::move(*popup));
}

// ---- values ----

void MeasurementScreen::showHeartrate(float value)
{
    // The light weight is set each time, because the last measurement's final value left the label
    // in medium.
    e_.labelHeartrate->setText(valueText(value));
    e_.labelHeartrate->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Light"), labelValuesFontSize_));
}

void MeasurementScreen::showSpo2(float value)
{
    e_.labelSpo2->setText(valueText(value));
    e_.labelSpo2->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Light"), labelValuesFontSize_));
}

void MeasurementScreen::showHeartrateDefault()
{
    e_.labelHeartrate->setText(QStringLiteral("--"));
    e_.labelHeartrate->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Light"), labelValuesFontSize_));
}

void MeasurementScreen::showSpo2Default()
{
    e_.labelSpo2->setText(QStringLiteral("--"));
    e_.labelSpo2->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Light"), labelValuesFontSize_));
}

void MeasurementScreen::setHeartrateGauge(float value, bool animated)
{
    // Asks for the scale anew for each value, so the dial can go back to a smaller one as well as
    // stretch.
    showOnDial(*e_.gaugeHR, platform::ui::scaleReaching(value, kHeartrateDial, kHeartrateDialStep, kHeartrateDialReach),
               value, animated);
}

void MeasurementScreen::setSpo2Gauge(float value, bool animated)
{
    showOnDial(*e_.gaugeSpo2, platform::ui::scaleShowing(value, kSpo2Dial, 100.0f), value, animated);
}

// A value beyond the usual dial moves the dial to it, so that the needle
// never rests at an end while the number says more.
void MeasurementScreen::showOnDial(platform::ui::GaugeView& gauge, const platform::ui::GaugeScale& dial, float value, bool animated)
{
    // The look is applied only when an end differs, since most values stay on the scale already
    // shown. The divisions are not compared, so two scales with the same ends count as one. The
    // value goes in last, against the new scale.
    const platform::ui::GaugeSettings& shown = gauge.settings();
    if (shown.minValue != dial.minValue || shown.maxValue != dial.maxValue)
        gauge.applyMeasurementLook(dial.minValue, dial.maxValue, dial.divisions);
    gauge.setValue(value, animated);
}
void MeasurementScreen::setHeartrateProgress(double progress, bool animated)
{
    e_.circleprogressHeartrate->setProgress(progress, animated);
}
void MeasurementScreen::setSpo2Progress(double progress, bool animated)
{
    e_.circleprogressSpo2->setProgress(progress, animated);
}

// The medium weight and the zoom set a final value apart from a running one. Only this side's
// sweep stops: the other quantity may still be measuring, and its caption goes on showing that.
void MeasurementScreen::showFinalHeartrate(float value)
{
    e_.labelHeartrate->setText(valueText(value));
    e_.labelHeartrate->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Medium"), labelValuesFontSize_));
    anim(e_.labelHeartrate)->run(QStringLiteral("zoomIn"));
    platform::ui::LightSweepEffect::of(e_.labelMeasuringHeartrate, palette_)->stop();
}

void MeasurementScreen::showFinalSpo2(float value)
{
    e_.labelSpo2->setText(valueText(value));
    e_.labelSpo2->setFont(AppFonts::named(QStringLiteral("HelveticaNeue-Medium"), labelValuesFontSize_));
    // As with the heart rate, the zoom comes after the text and the font, so it is the final
    // number that zooms in.
    anim(e_.labelSpo2)->run(QStringLiteral("zoomIn"));
    platform::ui::LightSweepEffect::of(e_.labelMeasuringSpo2, palette_)->stop();
}

} // namespace lumitra::app
