/*
 * Drives the Qt widgets and effects through their public calls and checks both the state they
 * report and the pixels they draw. Widgets that need a window or a parent sit in a host QWidget on
 * the stack, which deletes them when the test ends. Timed behaviour is awaited with qWait or
 * qWaitFor, because timers, repaints and completions need the event loop to run. Where a test
 * needs a certain animation speed, it sets the AnimationPace of its host before starting the run.
 */
#include "platform/ui/qt/QtPalette.h"
#include "platform/ui/qt/AnimationPace.h"
#include "platform/ui/qt/CircularProgressBar.h"
#include "platform/ui/qt/GaugeView.h"
#include "platform/ui/qt/QtLivePulseTraceView.h"
#include "testing/qt/QtApplication.h"
#include "testing/qt/ScreenshotSupport.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>

#include <cmath>
#include <string>
#include <vector>

namespace lumitra::platform::ui {
namespace {

using testing::settle;

TEST(GaugeViewTest, MeasurementLookSpansSeventyToTwoHundredNinetyDegrees)
{
    GaugeView gauge(Palette::light());
    gauge.applyMeasurementLook(93, 100, 7);
    const GaugeSettings& s = gauge.settings();
    EXPECT_EQ(s.scaleStartAngle, 70.0f);
    EXPECT_EQ(s.scaleEndAngle, 290.0f);
    EXPECT_EQ(s.scaleDivisions, 7.0f);
    EXPECT_EQ(s.scaleSubdivisions, 1.0f);
    EXPECT_FALSE(s.showUnitOfMeasurement);
    EXPECT_FALSE(s.showInnerBackground);
    EXPECT_EQ(s.needleHeight, 0.5f);

    // The scale of 93 to 100 covers 220 degrees, so 96.5, halfway, lands at 70 + 110 = 180. The
    // values 0 and 120 lie outside and must be held at the nearer end, 70 and 290.
    const struct {
        float value;
        float angle;
    } cases[] = {{93, 70}, {100, 290}, {96.5f, 180}, {0, 70}, {120, 290}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(gauge.angleForValue(c.value), c.angle) << c.value;
    gauge.setValue(0, false);
    EXPECT_EQ(gauge.value(), 93.0f); // held at the scale's start
}

TEST(GaugeViewTest, AnimatedValueSweepsTheNeedleThere)
{
    QWidget host;
    // The host owns the gauge as its child, so it must not be deleted here as well.
    auto* gauge = new GaugeView(Palette::light(), &host);
    gauge->applyMeasurementLook(50, 100, 10);
    host.show();
    gauge->setValue(80, true);
    EXPECT_EQ(gauge->value(), 80.0f);
    // Read before the event loop gets a turn: value() already names the target while the needle is
    // still on its way.
    EXPECT_LT(gauge->needleValue(), 80.0f);
    // The exact comparison demands that the sweep lands on the target itself and does not stop
    // just beside it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gauge->needleValue() == 80.0f; }, 2000));
}

// Collects the areas a widget is asked to paint.
class PaintedAreas : public QObject {
public:
    // Qt drops the filter when this object is destroyed, so it may go before the widget it
    // watches.
    explicit PaintedAreas(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> areas;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // rect() is the bounding rectangle of the painted region, so two patches repainted in one
        // event count as the one rectangle around both.
        if (event->type() == QEvent::Paint)
            areas.push_back(static_cast<QPaintEvent*>(event)->rect());
        // Returning false passes the event on; true would swallow it and the widget would not
        // paint.
        return false;
    }
};

// What the window shows after partial repaints is what drawing it afresh
// gives: nothing left behind, nothing missing.
void expectScreenShowsAFreshPicture(QWidget& host, const std::string& after)
{
    // The left side reads the window's pixels from the screen, the right side renders the widget
    // tree anew. Both become RGB32 because images of different formats never compare equal.
    const QImage onScreen = host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, host.grab().toImage().convertToFormat(QImage::Format_RGB32)) << after;
}

// A moving needle repaints where it was and where it goes, no more and no
// less: what is on the screen afterwards is the gauge drawn afresh.
TEST(GaugeViewTest, AMovedNeedleRepaintsOnlyItsOwnPlaces)
{
    QWidget host;
    host.resize(220, 220);
    host.setAutoFillBackground(true);
    auto* gauge = new GaugeView(Palette::light(), &host);
    gauge->applyMeasurementLook(50, 100, 10);
    gauge->setGeometry(10, 10, 200, 200);
    gauge->setValue(60, false);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    PaintedAreas painted(gauge);
    struct Move {
        float to;
        bool animated;
    };
    // Covers both ways of moving: a jump from 60 to 90, which is 114 to 246 degrees on this scale,
    // and an animated sweep back to 65, at 136 degrees.
    for (const Move& move : {Move{90, false}, Move{65, true}}) {
        // Lets paints still pending, such as the full one from the first show, run out before the
        // list is cleared. A late one would be charged to this move and break the area limit.
        QTest::qWait(50);
        painted.areas.clear();
        gauge->setValue(move.to, move.animated);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gauge->needleValue() == move.to; }, 2000));
        // The needle can reach its value before the matching paint is delivered, since update()
        // only schedules one. This wait lets the last paint arrive.
        QTest::qWait(50);
        ASSERT_FALSE(painted.areas.empty());
        // The limit is half the gauge, 20000 of its 40000 square pixels, so a repaint of the whole
        // widget fails.
        for (const QRect& area : painted.areas)
            EXPECT_LT(area.width() * area.height(), 200 * 200 / 2) << "to " << move.to;
        expectScreenShowsAFreshPicture(host, "needle to " + std::to_string(move.to));
    }
    painted.areas.clear();
    // The needle already stands at 65, so even a request for animation must cause no paint.
    gauge->setValue(65, true);
    QTest::qWait(100);
    EXPECT_TRUE(painted.areas.empty()) << "a needle that stays repainted";
}

// The needle stops short of the tick labels at either end of the scale,
// also for a value beyond it.
TEST(GaugeViewTest, TheNeedleStaysInsideTheTickLabels)
{
    for (const float value : {50.0f, 100.0f, 250.0f}) {
        GaugeView gauge(Palette::light());
        gauge.applyMeasurementLook(50, 100, 10);
        gauge.resize(200, 200);
        gauge.setValue(value, false);
        const QImage drawn = gauge.grab().toImage();
        const double angle = gauge.angleForValue(value) * 3.14159265358979 / 180.0;
        // Angles run clockwise from straight down, with y growing downwards: 0 degrees gives (0,
        // 1), 90 gives (-1, 0) to the left and 180 gives (0, -1) to the top.
        const QPointF direction(-std::sin(angle), std::cos(angle));
        const GaugeSettings& s = gauge.settings();
        // Works inwards from the radius of 100: 6 percent of margin, then the division marks, then
        // 1.9 times the label's font size in whole pixels. The settings hold lengths as fractions
        // of the 200 pixel widget.
        const double labelsStart = 100.0 * 0.94 - s.scaleDivisionsLength * 200.0 - std::round(s.scaleFontSize * 200.0) * 1.9;
        const QColor needle = s.needleColor;
        int needlePixels = 0;
        for (double r = 10; r < 95; r += 1.0) {
            const QPoint at = (QPointF(100, 100) + direction * r).toPoint();
            const QColor c = drawn.pixelColor(at);
            // The tolerance of 30 a channel still accepts needle pixels that are slightly blended
            // with what lies beneath them.
            const bool isNeedle = std::abs(c.red() - needle.red()) < 30 && std::abs(c.green() - needle.green()) < 30 &&
                                  std::abs(c.blue() - needle.blue()) < 30;
            if (isNeedle) {
                ++needlePixels;
                EXPECT_LT(r, labelsStart + 1.0) << "value " << value;
            }
        }
        // Keeps the loop from passing because it found no needle at all: of the 85 radii sampled,
        // from 10 to 94, more than 20 must show its colour.
        EXPECT_GT(needlePixels, 20) << "value " << value;
    }
}

TEST(CircularProgressBarTest, MeasurementLookAndClampedProgress)
{
    CircularProgressBar bar(Palette::light());
    bar.applyMeasurementLook();
    const auto& s = bar.settings();
    EXPECT_EQ(s.barWidth, 5.0);
    EXPECT_EQ(s.startAngle, 270.0);
    EXPECT_EQ(s.trackColor, QColor::fromRgbF(0, 0, 0, 0.2f));
    EXPECT_EQ(s.progressColor, qColour(Palette::light().brand));
    EXPECT_EQ(s.hintViewBackgroundColor, qColour(Palette::light().brand));
    EXPECT_EQ(s.hintViewSpacing, 1.0);
    for (const double progress : {0.0, 0.5, 1.0})
        EXPECT_EQ(s.hintText(progress), QString());

    // Progress is held within 0 to 1, so 1.7 becomes 1 and -0.2 becomes 0. NaN needs a case of its
    // own because it compares false with both limits; it must count as 0.
    const struct {
        double in, out;
    } cases[] = {{0.5, 0.5}, {1.7, 1.0}, {-0.2, 0.0}, {std::nan(""), 0.0}};
    for (const auto& c : cases) {
        // Without animation the drawn progress must equal the stored one at once, which is why
        // both are checked with no wait in between.
        bar.setProgress(c.in, false);
        EXPECT_EQ(bar.progress(), c.out) << c.in;
        EXPECT_EQ(bar.drawnProgress(), c.out);
    }
}

TEST(CircularProgressBarTest, ProgressStartsAtTheTop)
{
    QWidget host;
    auto* bar = new CircularProgressBar(Palette::light(), &host);
    bar->applyMeasurementLook();
    bar->setGeometry(0, 0, 60, 60);
    bar->setProgress(0.25, false);
    const QImage image = bar->grab().toImage();
    const QColor red(200, 2, 0);
    auto redAt = [&](int x, int y) {
        // Scales the probe from the bar's 60 by 60 coordinates to image pixels, which are more
        // numerous on a screen with a higher pixel ratio.
        const QColor c = image.pixelColor(x * image.width() / 60, y * image.height() / 60);
        return c.red() > 150 && c.green() < 60;
    };
    // A quarter of progress fills the 90 degrees clockwise from the top. The four probes lie 27 to
    // 29 pixels from the centre at (30, 30), on the ring, and the first two fall inside that
    // quarter.
    EXPECT_TRUE(redAt(40, 3));   // just right of the top: filled
    EXPECT_TRUE(redAt(57, 25));  // before 3 o'clock: filled
    EXPECT_FALSE(redAt(20, 3));  // left of the top: track only
    EXPECT_FALSE(redAt(30, 57)); // bottom: track only
}

// Where each named animation leaves its element, from alpha 1 and from 0.
struct AnimationCase {
    const char* name;
    AnimationForm form;
    double endFromVisible;
    double endFromHidden;
};

// The parameterised cases run as Names/AnimatedElementTest, so the plain tests below can use the
// bare suite name without clashing with this fixture.
class AnimatedElementTest : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(AnimatedElementTest, EndsInItsPoseAndThenRunsItsCompletion)
{
    const AnimationCase& c = GetParam();
    // A scale of 0 leaves no time for the animation, yet its completion must still come later from
    // the event loop and not from inside run(). The scale of 0.2 takes the path with real steps.
    for (const double scale : {0.0, 0.2}) {
        for (const double start : {1.0, 0.0}) {
            QWidget host;
            AnimationPace::of(host).durationScale = scale;
            host.resize(200, 200);
            auto* label = new QLabel(QStringLiteral("72"), &host);
            label->setGeometry(50, 50, 80, 40);
            host.show();
            AnimatedElement* element = AnimatedElement::of(label);
            element->setAlpha(start);
            int completions = 0;
            // Starts at the failing value, so the check below holds only if the completion ran and
            // found the element idle.
            bool animatingAtCompletion = true;
            ASSERT_TRUE(element->run(QString::fromLatin1(c.name), c.form, [&] {
                ++completions;
                animatingAtCompletion = element->isAnimating();
            }));
            EXPECT_EQ(completions, 0); // never before the run has ended
            EXPECT_TRUE(QTest::qWaitFor([&] { return completions == 1; }, 3000));
            EXPECT_FALSE(animatingAtCompletion);
            EXPECT_EQ(element->alpha(), start == 1.0 ? c.endFromVisible : c.endFromHidden) << c.name;
            // Slides and zooms may shift the picture only for the length of the run; the label
            // must end up in the place its layout gave it.
            EXPECT_EQ(label->geometry(), QRect(50, 50, 80, 40));
            // An element at alpha 0 must let clicks through to what lies beneath, and one that is
            // visible must receive them.
            EXPECT_EQ(label->testAttribute(Qt::WA_TransparentForMouseEvents), element->alpha() == 0.0);
        }
    }
}

// In each row the final alpha is the same from either start, so the name and form alone decide it.
// The To form ends at 0 for each name, even fadeIn, while Plain ends at 0 just for fadeOut and
// zoomOut.
INSTANTIATE_TEST_SUITE_P(
    Names, AnimatedElementTest,
    ::testing::Values(AnimationCase{"fadeIn", AnimationForm::Plain, 1, 1}, AnimationCase{"fadeOut", AnimationForm::Plain, 0, 0},
                      AnimationCase{"slideUp", AnimationForm::Plain, 1, 1},
                      AnimationCase{"slideLeft", AnimationForm::Plain, 1, 1},
                      AnimationCase{"slideRight", AnimationForm::Plain, 1, 1},
                      AnimationCase{"zoomIn", AnimationForm::Plain, 1, 1}, AnimationCase{"zoomOut", AnimationForm::Plain, 0, 0},
                      AnimationCase{"fadeIn", AnimationForm::To, 0, 0}, AnimationCase{"fadeOut", AnimationForm::To, 0, 0},
                      AnimationCase{"slideUp", AnimationForm::To, 0, 0}, AnimationCase{"slideLeft", AnimationForm::To, 0, 0},
                      AnimationCase{"slideRight", AnimationForm::To, 0, 0}, AnimationCase{"zoomIn", AnimationForm::To, 0, 0},
                      AnimationCase{"zoomOut", AnimationForm::To, 0, 0}),
    [](const auto& info) {
        // Each name occurs once in either form, so the suffix keeps the test names unique, as
        // GoogleTest requires.
        return std::string(info.param.name) + (info.param.form == AnimationForm::To ? "To" : "Plain");
    });

// A widget tree's pace reaches its own animations and no others.
TEST(AnimationPaceTest, ATreesPaceAndObserverAreItsOwn)
{
    QWidget watched, other;
    for (QWidget* host : {&watched, &other})
        host->resize(100, 100);
    // The label sits one plain widget below the watched one, so the lookup has to climb past a
    // parent that has no pace of its own.
    auto* inside = new QLabel(QStringLiteral("72"), new QWidget(&watched));
    auto* beside = new QLabel(QStringLiteral("98"), &other);
    std::vector<QWidget*> told;
    AnimationPace& pace = AnimationPace::of(watched);
    pace.durationScale = 0.5;
    pace.observer = [&](QWidget* widget, const QString&, AnimationForm) { told.push_back(widget); };
    EXPECT_EQ(&AnimationPace::of(watched), &pace); // one pace a widget
    EXPECT_EQ(AnimationPace::durationScaleFor(inside), 0.5);
    EXPECT_EQ(AnimationPace::durationScaleFor(beside), 0.0); // the application's, as the tests' main set it
    AnimatedElement::of(inside)->run(QStringLiteral("fadeIn"));
    AnimatedElement::of(beside)->run(QStringLiteral("fadeIn"));
    // Both labels ran the same animation, but the observer may hear just of the one inside its
    // tree.
    EXPECT_EQ(told, std::vector<QWidget*>{inside});
}

TEST(AnimatedElementTest, UnknownNameRunsNothing)
{
    QLabel label;
    int completions = 0;
    EXPECT_FALSE(AnimatedElement::of(&label)->run(QStringLiteral("spin"), AnimationForm::Plain, [&] { ++completions; }));
    // Gives a completion that was wrongly queued the chance to run before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(completions, 0);
}

TEST(AnimatedElementTest, ANewRunOrAlphaCutsTheOldOneShortWithoutItsCompletion)
{
    QWidget host;
    AnimationPace::of(host).durationScale = 1.0;
    host.resize(200, 200);
    auto* button = new QPushButton(QStringLiteral("START"), &host);
    button->setGeometry(20, 20, 100, 40);
    host.show();
    AnimatedElement* element = AnimatedElement::of(button);
    int dropped = 0, kept = 0;
    // Each call cuts off the one before it: fadeIn ends fadeOut, slideUp ends fadeIn and setAlpha
    // ends slideUp. No event loop runs in between, so none of them can finish first and neither
    // counter may move.
    element->run(QStringLiteral("fadeOut"), AnimationForm::Plain, [&] { ++dropped; });
    element->run(QStringLiteral("fadeIn"), AnimationForm::Plain, [&] { ++kept; });
    element->run(QStringLiteral("slideUp"), AnimationForm::To, [&] { ++dropped; });
    element->setAlpha(1.0);
    AnimationPace::of(host).durationScale = 0.0;
    // Long enough for a leftover timer of a dropped run to fire and show itself in the counters or
    // the alpha.
    QTest::qWait(700);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(element->alpha(), 1.0);
    EXPECT_FALSE(element->isAnimating());
    EXPECT_TRUE(host.findChildren<QWidget*>().size() == 1); // no overlay left behind
}

TEST(LightSweepEffectTest, StartsAndStopsOnALabel)
{
    QLabel label(QStringLiteral("Heart rate"));
    label.resize(120, 24);
    label.show();
    LightSweepEffect* sweep = LightSweepEffect::of(&label, Palette::light());
    // Asking again for the same label must return the effect it already has; a second one would
    // replace the first and leave this pointer dangling.
    EXPECT_EQ(LightSweepEffect::of(&label, Palette::light()), sweep);
    EXPECT_FALSE(sweep->isRunning());
    // Taken before the start, so the last check proves that a stopped sweep leaves no trace in the
    // drawing.
    const QImage still = label.grab().toImage();
    sweep->start();
    EXPECT_TRUE(sweep->isRunning());
    QTest::qWait(sweep->settings().sweepMilliseconds / 2);
    const double position = sweep->bandPosition();
    EXPECT_GT(position, 0.0);
    EXPECT_LT(position, 1.0);
    QTest::qWait(100);
    EXPECT_GT(sweep->bandPosition(), position); // it moves
    sweep->stop();
    EXPECT_FALSE(sweep->isRunning());
    EXPECT_EQ(label.grab().toImage(), still);
}

// A picture of a sweeping caption shows it at rest, wherever the band is.
TEST(LightSweepEffectTest, HeldAtRestItDrawsThePlainCaptionAndRunsOn)
{
    QWidget host;
    host.resize(140, 30);
    auto* label = new QLabel(QStringLiteral("Heart rate"), &host);
    label->resize(120, 24);
    host.show();
    LightSweepEffect* sweep = LightSweepEffect::of(label, Palette::light());
    const QImage still = host.grab().toImage();
    sweep->start();
    // Waits until the band is over the middle of the caption. Elsewhere the picture could match
    // the still one by chance, without the hold doing anything.
    ASSERT_TRUE(QTest::qWaitFor([sweep] { return sweep->bandPosition() > 0.4 && sweep->bandPosition() < 0.6; }, 5000));
    EXPECT_EQ(testing::grabAtRest(&host).toImage(), still);
    EXPECT_FALSE(sweep->isHeldAtRest()); // released after the picture
    sweep->holdAtRest(true);
    // Holding is not stopping: the sweep still counts as running while its band reports a negative
    // position, off the label.
    EXPECT_TRUE(sweep->isRunning());
    EXPECT_LT(sweep->bandPosition(), 0.0);
    EXPECT_EQ(host.grab().toImage(), still);
    sweep->stop();
}

// Counts how often the label lays out and draws its text.
class CountingLabel : public QLabel {
public:
    using QLabel::QLabel;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QLabel::paintEvent(event);
    }
};

// The band moves over one picture of the label's text; a change of the
// label shows at once, band and all.
TEST(LightSweepEffectTest, DrawsALabelsTextOnceWhileTheBandMovesAndAgainWhenItChanges)
{
    CountingLabel label(QStringLiteral("Heart rate"));
    label.resize(120, 24);
    label.show();
    LightSweepSettings invisible;
    invisible.highlight = QColor(0, 0, 0, 0); // the band leaves the text as it is
    // Built by hand because the test needs settings of its own. setGraphicsEffect gives the label
    // ownership, so nothing deletes the effect here.
    auto* sweep = new LightSweepEffect(&label, invisible);
    label.setGraphicsEffect(sweep);
    sweep->start();
    QTest::qWait(300);
    EXPECT_LE(label.paints, 2) << "the text was laid out again for each step of the band";

    label.setText(QStringLiteral("SpO2"));
    QTest::qWait(100);
    // The band is invisible, so the sweeping and the resting picture must be equal; a difference
    // means the sweep still shows the old text.
    const QImage swept = label.grab().toImage();
    sweep->holdAtRest(true);
    EXPECT_EQ(swept, label.grab().toImage()) << "the band moved over the old text";
    sweep->stop();
}

TEST(QtLivePulseTraceViewTest, StrokesTheGivenPolylineInTheTraceStyle)
{
    QtLivePulseTraceView view(Palette::light());
    view.resize(270, 110);
    EXPECT_EQ(view.lineStyle().lineWidth, 2.0);
    EXPECT_EQ(view.lineStyle().lineColor, QColor::fromRgbF(252 / 255.0f, 61 / 255.0f, 57 / 255.0f));
    QImage blank(view.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    QImage empty = blank;
    // Without a polyline, rendering must leave the white image exactly as it was.
    view.render(&empty);
    EXPECT_EQ(empty, blank);

    QPolygonF line;
    // Draws a zigzag with its odd points at y 5 and its even ones at y 105. Point 1 is the peak at
    // (3, 5) probed below, and the last point has x = 3 * 89 = 267, so column 269 stays white.
    for (int i = 0; i < 90; ++i)
        line << QPointF(3.0 * i, i % 2 == 0 ? 105.0 : 5.0);
    view.setPolyline(line);
    QImage drawn = blank;
    view.render(&drawn);
    const QColor atTop = drawn.pixelColor(3, 5);
    // The limits are loose because the peak's edge pixels may be blended with the white beneath.
    EXPECT_GT(atTop.red(), 200);
    EXPECT_LT(atTop.green(), 140);
    EXPECT_EQ(drawn.pixelColor(269, 60), QColor(Qt::white)); // beyond the last point
}

// Each widget draws in the palette it was handed, whatever scheme the run uses.
TEST(PaletteHandedDownTest, WidgetsTakeTheColoursOfTheirOwnPalette)
{
    // Testing both palettes in one run catches a widget that reads a global scheme, since it could
    // match at most one of them.
    for (const Palette* palette : {&Palette::light(), &Palette::dark()}) {
        SCOPED_TRACE(palette->scheme == ColourScheme::Dark ? "dark" : "light");
        EXPECT_EQ(QtLivePulseTraceView(*palette).lineStyle().lineColor, qColour(palette->pulseTrace));
        EXPECT_EQ(GaugeView(*palette).settings().scaleColor, qColour(palette->gaugeScale));
        CircularProgressBar bar(*palette);
        bar.applyMeasurementLook();
        EXPECT_EQ(bar.settings().progressColor, qColour(palette->brand));
        QLabel label(QStringLiteral("Heart rate"));
        EXPECT_EQ(LightSweepEffect::of(&label, *palette)->settings().highlight, qColour(palette->highlight));
    }
}

} // namespace
} // namespace lumitra::platform::ui
