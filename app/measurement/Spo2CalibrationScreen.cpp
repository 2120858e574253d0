/*
 * Leads the user through calibrating one camera's SpO2 against a single reading typed from an
 * oximeter. The constructor only lays out the widgets; build() makes the camera and the
 * calibration flow that films with it. The buttons pass the user's actions to the flow, and the
 * flow's step decides what is visible. Each action, and each change the flow announces, ends in
 * refresh(), which sets the widgets anew from the flow. Without a flow the screen still opens and
 * says that calibration is not available.
 */
#include "app/measurement/Spo2CalibrationScreen.h"

#include "app/measurement/SignalAdviceText.h"
#include "app/shared/AppFonts.h"
#include "app/shared/ButtonStyle.h"
#include "app/shared/NavigationBar.h"
#include "app/shared/ScreenPresentation.h"
#include "capture/MeasurementCamera.h"
#include "history/DeviceDateFormatter.h"
#include "platform/ui/qt/QtPalette.h"
#include "app/shared/Translated.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace lumitra::app {
namespace {

// placeChildren() adds 200 to this, so the column grows to at most 575 pixels.
constexpr int kColumnWidth = 375;

QString text(const std::string& value) { return QString::fromStdString(value); }

// Fixed notation with the given decimals, trailing zeros kept: number(96.04, 1) gives "96.0".
QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString cameraText(const std::optional<history::CalibrationSource>& source)
{
    if (!source)
        return _q("No camera of yours to calibrate");
    return (source->kind == history::CalibrationSource::Kind::Camera ? _q("Camera: %1")
                                                                       : _q("Recordings' camera: %1"))
        .arg(text(source->name));
}

// Why the measurement gave no SpO2 of its own.
QString failureText(const lifecycle::Spo2CalibrationFlow& flow)
{
    // The texts are fragments for statusText(), which puts them after "No SpO2 to calibrate with:
    // " and adds the full stop. They therefore start in lower case and end without one. The finger
    // check matters only for NoPulse, where its instruction tells the user what to change.
    switch (flow.failedEnd()) {
    case measurement::MeasurementEnd::NoPulse:
        return _q("no pulse was found. %1").arg(QString::fromUtf8(signalAdviceText(flow.check()).instruction));
    case measurement::MeasurementEnd::WeakSignal: return _q("the signal was too weak");
    case measurement::MeasurementEnd::Spo2Unmeasurable: return _q("this light cannot give an SpO2");
    case measurement::MeasurementEnd::Spo2TooLate: return _q("SpO2 could not be measured in time");
    case measurement::MeasurementEnd::SourceEnded: return _q("the recording ended before the values");
    case measurement::MeasurementEnd::CameraFailed: return _q("the camera did not start");
    case measurement::MeasurementEnd::Stopped:
    case measurement::MeasurementEnd::Finished: break;
    }
    return _q("the measurement stopped before its values");
}

// Plain text format matters because problem texts from the flow are shown in such a label: Qt's
// automatic detection could take a "<" in them for markup.
QLabel* bodyLabel(const platform::ui::Palette& palette, QWidget* parent, const QString& objectName, double size)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setFont(AppFonts::light(size));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette.textBody)));
    return label;
}

} // namespace

// palette_ is read from the member services_, since the parameter has been moved from by then;
// services_ must therefore be initialised first, and its palette must not be null.
Spo2CalibrationScreen::Spo2CalibrationScreen(Services services, QWidget* parent)
    : platform::ui::ScreenController(QString::fromLatin1(kIdentifier), parent), services_(std::move(services)),
      palette_(*services_.palette), bar_(new NavigationBar(_q("Calibrate SpO2"), palette_, this)), scroll_(new QScrollArea(this))
{
    connect(bar_->setLeftButton(_q("\u2039 Back")), &QPushButton::clicked, this,
            [this] { ScreenPresentation::close(*this); });
    scroll_->setObjectName(QStringLiteral("calibrationScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the scroll area, so long labels wrap and no horizontal scroll
    // bar is needed.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("calibrationContent"));
    // The rule names the object so that it colours this widget alone; a rule without a selector
    // would pass on to the child widgets.
    content->setStyleSheet(QStringLiteral("#calibrationContent { background: %1; }").arg(platform::ui::css(palette_.background)));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);

    cameraLabel_ = new QLabel(content);
    cameraLabel_->setObjectName(QStringLiteral("calibrationCamera"));
    cameraLabel_->setFont(AppFonts::medium(17));
    cameraLabel_->setWordWrap(true);
    cameraLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textPrimary)));
    column->addWidget(cameraLabel_);

    steps_ = bodyLabel(palette_, content, QStringLiteral("calibrationSteps"), 15);
    steps_->setText(_q(
        "One reading from a clip oximeter tells Lumitra how far this camera's SpO2 is from it.\n\n"
        "1. Clip the oximeter on one hand and wait until it reads steadily.\n"
        "2. Press Start and cover the camera and its light with a fingertip of the other hand until both "
        "values are measured.\n"
        "3. Type what the oximeter reads then.\n\n"
        "Later SpO2 values from this camera are shifted by the difference and marked calibrated: closer at "
        "rest, but still no warning of a low saturation."));
    column->addWidget(steps_);

    status_ = bodyLabel(palette_, content, QStringLiteral("calibrationStatus"), 16);
    // Replaces the light font from bodyLabel(); the next call likewise replaces its whole style
    // sheet, so the colour has to be given again.
    status_->setFont(AppFonts::regular(16));
    status_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 12px; }")
                               .arg(platform::ui::css(palette_.textPrimary), platform::ui::css(palette_.groupedBackground)));
    column->addWidget(status_);

    progress_ = new QProgressBar(content);
    progress_->setObjectName(QStringLiteral("calibrationProgress"));
    // Whole percent, the unit to which refresh() rounds the flow's progress.
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(8);
    progress_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                                            " QProgressBar::chunk { background: %2; border-radius: 4px; }")
                                 .arg(platform::ui::css(palette_.control), platform::ui::css(palette_.brand)));
    column->addWidget(progress_);

    readingRow_ = new QWidget(content);
    auto* row = new QHBoxLayout(readingRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* prompt = new QLabel(_q("Oximeter reading"), readingRow_);
    prompt->setFont(AppFonts::regular(16));
    prompt->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.textPrimary)));
    reading_ = new QLineEdit(readingRow_);
    reading_->setObjectName(QStringLiteral("calibrationReading"));
    reading_->setPlaceholderText(QStringLiteral("70-100"));
    reading_->setFont(AppFonts::regular(17));
    reading_->setFixedWidth(80);
    reading_->setAlignment(Qt::AlignRight);
    reading_->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 6px; }")
                                .arg(platform::ui::css(palette_.textPrimary), platform::ui::css(palette_.background),
                                     platform::ui::css(palette_.fieldBorder)));
    auto* percent = new QLabel(QStringLiteral("%"), readingRow_);
    percent->setFont(AppFonts::regular(17));
    percent->setStyleSheet(prompt->styleSheet());
    save_ = new QPushButton(_q("Save"), readingRow_);
    save_->setObjectName(QStringLiteral("calibrationSave"));
    save_->setFont(AppFonts::medium(16));
    save_->setStyleSheet(ButtonStyle::filled(palette_, 8));
    save_->setMinimumHeight(38);
    row->addWidget(prompt);
    row->addStretch();
    row->addWidget(reading_);
    row->addWidget(percent);
    row->addWidget(save_);
    column->addWidget(readingRow_);
    // The Save button and the Return key take the same path, so both get the same parsing and the
    // same messages.
    connect(save_, &QPushButton::clicked, this, [this] { saveReading(); });
    connect(reading_, &QLineEdit::returnPressed, this, [this] { saveReading(); });

    problem_ = bodyLabel(palette_, content, QStringLiteral("calibrationProblem"), 15);
    problem_->setStyleSheet(QStringLiteral("color: %1;").arg(platform::ui::css(palette_.destructiveText)));
    column->addWidget(problem_);

    // Made without a text: this one button starts, cancels or repeats a calibration, and refresh()
    // words it for the current step.
    start_ = new QPushButton(content);
    start_->setObjectName(QStringLiteral("calibrationStart"));
    start_->setFont(AppFonts::medium(18));
    start_->setMinimumHeight(48);
    start_->setStyleSheet(ButtonStyle::filled(palette_, 10));
    start_->setCursor(Qt::PointingHandCursor);
    column->addWidget(start_);
    connect(start_, &QPushButton::clicked, this, [this] { startOrStop(); });

    remove_ = new QPushButton(_q("Remove calibration"), content);
    remove_->setObjectName(QStringLiteral("calibrationRemove"));
    remove_->setFont(AppFonts::medium(16));
    remove_->setMinimumHeight(44);
    remove_->setStyleSheet(ButtonStyle::outlined(palette_, 10, 1));
    remove_->setCursor(Qt::PointingHandCursor);
    column->addWidget(remove_);
    connect(remove_, &QPushButton::clicked, this, [this] { removeCalibration(); });
    column->addStretch();
    // Comes last because Qt wants the layout in place before the widget is handed over. The scroll
    // area owns the content from here on, which is why it was made without a parent.
    scroll_->setWidget(content);
}

Spo2CalibrationScreen::~Spo2CalibrationScreen()
{
    // The flow's measurement goes before the camera it films with.
    flow_.reset();
}

// Needs the camera factory, the settings, the defaults and the timer function. If one is missing,
// flow_ stays null, which the other methods check for. The calibration source, the clock and the
// levels sink are optional.
void Spo2CalibrationScreen::build()
{
    if (services_.makeCamera && services_.settings && services_.defaults && services_.runAfter) {
        camera_ = services_.makeCamera();
        // The source is asked about this very camera, so the camera has to be made first.
        std::optional<history::CalibrationSource> source =
            services_.calibrationSource ? services_.calibrationSource(*camera_) : std::nullopt;
        // The flow films with *camera_, so camera_ must stay in place as long as the flow lives.
        // If the services bring no clock, the system clock is used, in microseconds.
        flow_ = std::make_unique<lifecycle::Spo2CalibrationFlow>(lifecycle::Spo2CalibrationFlow::Parts{
            *services_.settings, services_.deviceRow, *camera_, services_.runAfter, *services_.defaults, std::move(source),
            services_.now ? services_.now : [] { return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()); }});
        if (services_.setLevelsSink)
            services_.setLevelsSink(*camera_, flow_->levelsSink());
        flow_->onChange([this] { refresh(); });
    }
    // Also needed without a flow: it gives the widgets their first texts and hides the rows that
    // do not apply.
    refresh();
}

// Cancels in whatever step the flow is, so a measurement does not go on behind another screen.
void Spo2CalibrationScreen::aboutToHide(bool)
{
    if (flow_)
        flow_->cancel();
}

// Reading counts as busy although the camera's part is done: the result still waits for the typed
// value. startOrStop() relies on this to cancel in that step, and storeChanged() to leave the flow
// alone.
bool Spo2CalibrationScreen::isBusy() const
{
    return flow_ && (flow_->step() == lifecycle::Spo2CalibrationFlow::Step::Measuring ||
                     flow_->step() == lifecycle::Spo2CalibrationFlow::Step::Reading);
}

void Spo2CalibrationScreen::storeChanged()
{
    // A restore elsewhere in the window may have brought another calibration.
    if (flow_ && !isBusy())
        flow_->cancel();
    refresh();
}

// Uses isBusy() for the same two steps in which refresh() words the button "Cancel"; the two must
// be changed together. An earlier problem is cleared first, so that it does not stand beside a new
// attempt.
void Spo2CalibrationScreen::startOrStop()
{
    if (!flow_)
        return;
    problem_->clear();
    if (isBusy())
        flow_->cancel();
    else
        flow_->start();
    refresh();
}

void Spo2CalibrationScreen::saveReading()
{
    if (!flow_ || flow_->step() != lifecycle::Spo2CalibrationFlow::Step::Reading)
        return;
    QString typed = reading_->text().trimmed();
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    typed.remove(QLatin1Char('%'));
    bool isNumber = false;
    const double value = typed.trimmed().toDouble(&isNumber);
    std::string problem;
    // Text that is no number, an empty field included, never reaches the flow; it is treated as a
    // reading out of range, because the same message answers both.
    const auto failure = isNumber ? flow_->enterReading(value, problem)
                                  : std::optional(lifecycle::CalibrationFailure::ReadingOutOfRange);
    if (failure == lifecycle::CalibrationFailure::ReadingOutOfRange)
        problem_->setText(_q("Type the oximeter's reading: a number from 70 to 100."));
    else if (failure)
        problem_->setText(_q("The calibration was not stored: %1.").arg(text(problem)));
    else
        problem_->clear();
    // Shows or hides the problem set above. If the flow is still in Reading, the typed text stays
    // to be corrected.
    refresh();
}

void Spo2CalibrationScreen::removeCalibration()
{
    if (!flow_)
        return;
    std::string problem;
    if (!flow_->remove(problem))
        problem_->setText(_q("The calibration was not removed: %1.").arg(text(problem)));
    else
        problem_->clear();
    refresh();
}

QString Spo2CalibrationScreen::statusText() const
{
    using Step = lifecycle::Spo2CalibrationFlow::Step;
    if (!flow_)
        return _q("Calibration is not available in this window.");
    const auto& stored = flow_->stored();
    // Dereferences the stored calibration, so it may be called only where there is one. The sign
    // is added for zero and above, as number() writes only the minus: a reading of 97 against an
    // estimate of 95.4 gives "+1.6", 95 against 96.2 gives "-1.2". The shift comes from the
    // unrounded values: a reading of 96.6 is shown as 97, yet against 95.0 the shift is "+1.6".
    const auto calibrated = [&] {
        const QString date = text(history::DeviceDateFormatter::mediumDateShortTime(services_.locale).format(stored->date));
        return _q("Calibrated %1: the oximeter read %2 %, the camera %3 %, so this camera's SpO2 is "
                              "shifted by %4 points.")
            .arg(date, number(stored->reading, 0), number(stored->cameraEstimate, 1),
                 (stored->reading >= stored->cameraEstimate ? QStringLiteral("+") : QString()) +
                     number(stored->reading - stored->cameraEstimate, 1));
    };
    switch (flow_->step()) {
    case Step::Unavailable:
        return _q("Lumitra is measuring the sample recording, or a recording whose camera has no name: "
                              "there is no camera of yours to calibrate. Start Lumitra with --video FILE "
                              "--camera-name NAME to calibrate a recording's camera.");
    case Step::Ready: return _q("Not calibrated yet.");
    case Step::Measuring:
        // The Measuring step includes the countdown; progress and the advice for the finger are
        // shown once it has run out.
        if (flow_->countdownLeft() > 0)
            return _q("Cover the camera and its light with your fingertip: starting in %1 ...")
                .arg(flow_->countdownLeft());
        return _q("Measuring, %1 % done. %2")
            .arg(static_cast<int>(std::lround(flow_->progress() * 100)))
            .arg(QString::fromUtf8(signalAdviceText(flow_->check()).instruction));
    case Step::Reading:
        // The heart rate may be missing, and its words then drop out; the fragment brings its own
        // leading space, as in "Measured 62 bpm, and ...". The camera's SpO2 is dereferenced
        // without a test, so this step relies on the flow holding one.
        return _q("Measured%1, and the camera's own SpO2: %2 %. Type what the oximeter reads now.")
            .arg(flow_->heartrate() ? _q(" %1 bpm").arg(number(*flow_->heartrate(), 0)) : QString(),
                 number(*flow_->cameraSpo2(), 1));
    case Step::Calibrated: return calibrated();
    case Step::Failed:
        return _q("No SpO2 to calibrate with: %1. Nothing was stored%2.")
            .arg(failureText(*flow_), stored ? _q("; the earlier calibration stays") : QString());
    }
    return {};
}

// The one place that sets visibility by step. It keeps no record of the step before and can be
// called at any time after construction, as often as needed.
void Spo2CalibrationScreen::refresh()
{
    using Step = lifecycle::Spo2CalibrationFlow::Step;
    // A missing flow hides the same controls as an unavailable one; only statusText() tells the
    // two apart.
    const Step step = flow_ ? flow_->step() : Step::Unavailable;
    cameraLabel_->setText(cameraText(flow_ ? flow_->source() : std::nullopt));
    status_->setText(statusText());
    progress_->setVisible(step == Step::Measuring);
    progress_->setValue(flow_ ? static_cast<int>(std::lround(flow_->progress() * 100)) : 0);
    readingRow_->setVisible(step == Step::Reading);
    // Clearing outside Reading keeps an old number from being saved against a later measurement.
    // In Reading the field takes the focus, so the user can type at once.
    if (step != Step::Reading)
        reading_->clear();
    else
        reading_->setFocus();
    start_->setVisible(step != Step::Unavailable);
    // The last text covers both Calibrated and Failed.
    start_->setText(step == Step::Measuring || step == Step::Reading ? _q("Cancel")
                    : step == Step::Ready                             ? _q("Start")
                                                                      : _q("Calibrate again"));
    // Hidden while busy, so that the stored calibration cannot be removed from here in the middle
    // of taking a new one.
    remove_->setVisible(flow_ && flow_->stored() && step != Step::Measuring && step != Step::Reading);
    // The text alone decides, so callers set or clear it before they call refresh().
    problem_->setVisible(!problem_->text().isEmpty());
}

void Spo2CalibrationScreen::placeChildren()
{
    bar_->setGeometry(0, 0, width(), NavigationBar::kHeight);
    // Centres the column once the window is wider than its limit: at a width of 1000 it is 575
    // wide and starts at x = 212, at 375 it fills the window.
    const int columnWidth = std::min(width(), kColumnWidth + 200);
    scroll_->setGeometry((width() - columnWidth) / 2, NavigationBar::kHeight, columnWidth, height() - NavigationBar::kHeight);
}

void Spo2CalibrationScreen::paintEvent(QPaintEvent*)
{
    // Fills the strips that placeChildren() leaves on both sides of the column in a wide window.
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::qColour(palette_.background));
}

} // namespace lumitra::app
