#include "platform/foundation/TextSink.h"
#include "processing/Spo2Processing.h"
#include "testing/LogCapture.h"
#include "testing/SettingsFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumitra::processing {
namespace {

class LabelText final : public platform::foundation::TextSink {
public:
    void setText(const std::string& value) override { text = value; }
    std::string text;
};

struct Traces {
    std::vector<float> red, green, blue;
    void addRedValue(float value) { red.push_back(value); }
    void addGreenValue(float value) { green.push_back(value); }
    void addBlueValue(float value) { blue.push_back(value); }
    void addPulseValue(float) {}
    operator ColourTraces() const { return {red, green, blue}; }
};

// Fills the colour traces with windows that alternate between each
// channel's least and greatest value.
void fillSwings(Traces& data, size_t frames, float redLow, float redHigh, float greenLow, float greenHigh, float blueLow,
                float blueHigh)
{
    for (size_t i = 0; i < frames; ++i) {
        const bool high = i % 2 == 1;
        data.addRedValue(high ? redHigh : redLow);
        data.addGreenValue(high ? greenHigh : greenLow);
        data.addBlueValue(high ? blueHigh : blueLow);
        data.addPulseValue(high ? redHigh : redLow);
    }
}

struct OldAlgorithmCase {
    const char* name;
    const char* model;
    float redLow, redHigh, blueLow, blueHigh;
    float expected;
};

class Spo2OldAlgorithmTest : public ::testing::TestWithParam<OldAlgorithmCase> {};

TEST_P(Spo2OldAlgorithmTest, RatioOfRatios)
{
    const auto& c = GetParam();
    const auto settings = testing::makeSettings({}, {{"useNewAlgorithm", false}, {"neededValidSpo2", 3}});
    Traces data;
    fillSwings(data, 200, c.redLow, c.redHigh, 30, 40, c.blueLow, c.blueHigh);
    Spo2Processing processing(settings.spo2(), c.model);
    LabelText label;
    EXPECT_NEAR(processing.calculateSpo2(data, &label), c.expected, 1e-4);
    EXPECT_TRUE(label.text.empty()); // the old algorithm leaves the label alone
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Spo2OldAlgorithmTest,
    ::testing::Values(
        // (10 / 100) / (20 / 50) = 0.25
        OldAlgorithmCase{"RatioOfAQuarter", "iphone6", 100, 110, 50, 70, 75.0f},
        // a blue swing of 2 is used as it is on most phones, and a ratio above
        // 1 gives a negative value that is returned unchanged...
        OldAlgorithmCase{"RatioAboveOneIsNegative", "iphone6", 100, 110, 50, 52, -150.0f},
        // ...and replaced by 10 on the oldest ones
        OldAlgorithmCase{"RatioAboveOneOnIphone4", "iphone4", 100, 110, 50, 52, 50.0f},
        OldAlgorithmCase{"RatioAboveOneOnIphone4s", "iphone4s", 100, 110, 50, 52, 50.0f},
        // a flat red window gives no value, except where a swing of 1 stands in
        OldAlgorithmCase{"FlatRedGivesNothing", "iphone6", 100, 100, 50, 70, 0.0f},
        OldAlgorithmCase{"FlatRedOnIphone4", "iphone4", 100, 100, 50, 70, 97.5f},
        // a zero blue level gives no value, except where 5 stands in
        OldAlgorithmCase{"ZeroBlueGivesNothing", "iphone6", 100, 110, 0, 20, 0.0f},
        OldAlgorithmCase{"ZeroBlueOnIphone4s", "iphone4s", 100, 110, 0, 20, 97.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Spo2ProcessingTest, OldAlgorithmWindowFollowsTheModel)
{
    const auto settings = testing::makeSettings({}, {{"useNewAlgorithm", false}});
    Traces data;
    // a wide red swing 120 frames back is inside the oldest phones' 150-frame
    // window only
    fillSwings(data, 30, 100, 200, 30, 40, 50, 70);
    fillSwings(data, 120, 100, 110, 30, 40, 50, 70);
    EXPECT_NEAR(Spo2Processing(settings.spo2(), "iphone6").calculateSpo2(data, nullptr), 75.0f, 1e-4);
    EXPECT_NEAR(Spo2Processing(settings.spo2(), "iphone4").calculateSpo2(data, nullptr), -150.0f, 1e-3);
}

TEST(Spo2ProcessingTest, NewAlgorithmWorkedExampleAndLabel)
{
    const auto settings = testing::makeSettings({}, {{"useNewAlgorithm", true}, {"useTrend", false}, {"rawDataSize", 90}});
    Traces data;
    // ACR 10, DCR 100, ACG 30, DCG 80, ACB 20, DCB 50
    fillSwings(data, 120, 100, 110, 80, 110, 50, 70);
    Spo2Processing processing(settings.spo2(), "iphone6");
    LabelText label;
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    EXPECT_NEAR(processing.calculateSpo2(data, &label), 75.0f, 1e-4);
    EXPECT_EQ(label.text, "ACR=10 DCR=100 ACG=30 DCG=80 ACB=20 DCB=50 old spo2=75.0, new spo2=75.0");
    EXPECT_EQ(log->count("Using new spo2 algorithm"), 1u);
    EXPECT_EQ(log->count("Not Using spo2 raw values detrend"), 1u);
    EXPECT_EQ(log->count("newspo2: 75.0, spo2: 75.0, ACred: 10.0, DCred: 100.0, ACblue: 20.0, DCblue: 50.0"), 1u);
}

TEST(Spo2ProcessingTest, NewAlgorithmRejectsValuesAboveOneHundred)
{
    const auto settings = testing::makeSettings({}, {{"useNewAlgorithm", true}, {"rawDataSize", 90}});
    Traces data;
    // a green swing smaller than the red one makes the divisor negative
    fillSwings(data, 120, 100, 110, 80, 85, 50, 70);
    LabelText label;
    EXPECT_EQ(Spo2Processing(settings.spo2(), "iphone6").calculateSpo2(data, &label), 0.0f);
    EXPECT_NE(label.text.find("new spo2=2"), std::string::npos) << label.text;
}

TEST(Spo2ProcessingTest, NewAlgorithmDetrendsWhenAsked)
{
    const auto settings = testing::makeSettings({}, {{"useNewAlgorithm", true}, {"useTrend", true}, {"rawDataSize", 90}});
    Traces data;
    // a slow drift on every channel would widen the swings without detrending
    for (int i = 0; i < 90; ++i) {
        const float drift = 0.5f * static_cast<float>(i);
        const bool high = i % 2 == 1;
        data.addRedValue((high ? 110.0f : 100.0f) + drift);
        data.addGreenValue((high ? 110.0f : 80.0f) + drift);
        data.addBlueValue((high ? 70.0f : 50.0f) + drift);
        data.addPulseValue(0);
    }
    testing::LogCapture log(platform::foundation::LogLevel::Debug);
    const float detrended = Spo2Processing(settings.spo2(), "iphone6").calculateSpo2(data, nullptr);
    EXPECT_EQ(log->count("Using spo2 raw values detrend"), 1u);
    EXPECT_NEAR(detrended, 75.0f, 6.0f);

    const auto raw = testing::makeSettings({}, {{"useNewAlgorithm", true}, {"useTrend", false}, {"rawDataSize", 90}});
    EXPECT_LT(Spo2Processing(raw.spo2(), "iphone6").calculateSpo2(data, nullptr), 0.0f);
}

TEST(Spo2ProcessingTest, IsDoneAtExactlyTheNeededCount)
{
    const auto settings = testing::makeSettings({}, {{"neededValidSpo2", 2}});
    Traces data;
    Spo2Processing processing(settings.spo2(), "iphone6");
    EXPECT_FALSE(processing.isDone(1));
    EXPECT_TRUE(processing.isDone(2));
}

TEST(Spo2ProcessingTest, EmptyTracesGiveNoValue)
{
    const auto settings = testing::makeSettings({}, {{"useNewAlgorithm", false}});
    Traces data;
    EXPECT_EQ(Spo2Processing(settings.spo2(), "iphone6").calculateSpo2(data, nullptr), 0.0f);
}

} // namespace
} // namespace lumitra::processing
