// The measurement screen's values, the last measurement with its date and
// the gauges' needles are whole at the smallest window, for the widest
// values a measurement gives. The suite runs once more at twice the scale
// (QT_SCALE_FACTOR=2).
#include "testing/qt/QtTestSupport.h"
#include "testing/qt/ScreenshotSupport.h"

#include "platform/ui/qt/GaugeView.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace lumitra::app {
namespace {

using namespace testing;

void expectWhole(const QLabel* label, const QString& full)
{
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->text(), full);
    EXPECT_LE(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())), label->contentsRect().width())
        << "\"" << label->text().toStdString() << "\" in " << label->contentsRect().width() << " px";
    // Inside the screen, not cut by the panel it sits in.
    const QWidget* screen = label->window();
    const QRect onScreen(label->mapTo(screen, QPoint(0, 0)), label->size());
    EXPECT_TRUE(screen->rect().contains(onScreen));
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
}

struct WideCase {
    const char* name;
    float heartrate;
    float spo2;
};

class WholeValuesTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WholeValuesTest, ValuesAndTheLastMeasurementAreNeverCut)
{
    const WideCase& c = GetParam();
    ScreenFixture f(c.heartrate, c.spo2);
    ASSERT_EQ(f.screen->size(), QSize(375, 667));
    f.startMeasuring();
    f.screen->setHeartrateGauge(c.heartrate, false);
    f.screen->showFinalHeartrate(c.heartrate);
    f.screen->setSpo2Gauge(c.spo2, false);
    f.screen->showFinalSpo2(c.spo2);
    settle(f.screen.get());
    const QString heartrate = QString::number(std::lround(c.heartrate));
    const QString spo2 = QString::number(std::lround(c.spo2));
    expectWhole(f.e().labelHeartrate, heartrate);
    expectWhole(f.e().labelSpo2, spo2);
    expectWhole(f.e().labelLastHeartrate, heartrate);
    expectWhole(f.e().labelLastSpo2, spo2);
    EXPECT_TRUE(f.e().labelLastCaption->text().startsWith(QStringLiteral("LAST MEASUREMENT \u00b7 ")));
    expectWhole(f.e().labelLastCaption, f.e().labelLastCaption->text());
    // The needle points at the value: the dial holds it.
    for (const auto& [gauge, value] : {std::pair{f.e().gaugeHR, c.heartrate}, std::pair{f.e().gaugeSpo2, c.spo2}}) {
        EXPECT_FLOAT_EQ(gauge->value(), value);
        EXPECT_LE(gauge->settings().minValue, value);
        EXPECT_GE(gauge->settings().maxValue, value);
    }
    // After training the needle is off the heart rate's end stops.
    const platform::ui::GaugeSettings& dial = f.e().gaugeHR->settings();
    const float room = (dial.maxValue - dial.minValue) / 50;
    EXPECT_GT(f.e().gaugeHR->angleForValue(c.heartrate), f.e().gaugeHR->angleForValue(dial.minValue + room));
    EXPECT_LT(f.e().gaugeHR->angleForValue(c.heartrate), f.e().gaugeHR->angleForValue(dial.maxValue - room));
    saveScreenshot(f.screen.get(), QStringLiteral("measurement-values-") + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(Values, WholeValuesTest,
                         ::testing::Values(WideCase{"usual", 72, 97}, WideCase{"fast", 150, 100},
                                           WideCase{"fastest", 188, 100}, WideCase{"maximal", 200, 99},
                                           WideCase{"slow", 38, 88}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumitra::app
