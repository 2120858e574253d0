// The app's calibration, without its screen: a measurement of the camera's
// own values, the oximeter's reading, the calibration stored for that camera;
// redone, removed, or refused with nothing stored.
#include "lifecycle/Spo2CalibrationFlow.h"

#include "capture/FrameReduction.h"
#include "capture/FrameLevelsSink.h"
#include "history/UserDefaults.h"
#include "testing/LensRecordings.h"
#include "testing/MeasurementFakes.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>

namespace lumitra::lifecycle {
namespace {

using Step = Spo2CalibrationFlow::Step;
using testing::LensScene;

class Spo2CalibrationFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<Spo2CalibrationFlow> makeFlow(std::optional<history::CalibrationSource> source)
    {
        return std::make_unique<Spo2CalibrationFlow>(Spo2CalibrationFlow::Parts{
            settings_, "iphone6", camera_, queue_.runAfter(), *defaults_, std::move(source),
            [] { return platform::foundation::instantFromMicroseconds(1767225600000000); }});
    }

    // START, then the frames of `scene` at 15 a second until the flow's
    // measurement is over.
    void measure(Spo2CalibrationFlow& flow, LensScene scene)
    {
        flow.start();
        ASSERT_EQ(flow.step(), Step::Measuring);
        const auto frames = testing::lensRecording({{scene, 90.0}}, 72.0, 0.3, 15.0);
        queue_.runAll(); // the tap, the countdown
        for (const auto& frame : frames) {
            if (flow.step() != Step::Measuring)
                break;
            flow.levelsSink().takeLevels({static_cast<float>(frame.red), static_cast<float>(frame.green),
                                          static_cast<float>(frame.blue), static_cast<float>(frame.red)});
            queue_.runAll();
        }
    }

    tuning::TuningSettings settings_ = testing::shippedDesktopSettings();
    testing::TestDefaults defaults_;
    testing::FakeCamera camera_;
    testing::ManualQueue queue_;
    const history::CalibrationSource webcam_ = history::CalibrationSource::camera("HD Webcam");
};

TEST_F(Spo2CalibrationFlowTest, MeasuresAsksForTheReadingAndStoresTheCalibrationForItsCamera)
{
    auto flow = makeFlow(webcam_);
    EXPECT_EQ(flow->step(), Step::Ready);
    measure(*flow, LensScene::Fingertip);
    ASSERT_EQ(flow->step(), Step::Reading);
    ASSERT_TRUE(flow->cameraSpo2());
    const float camera = *flow->cameraSpo2();
    EXPECT_TRUE(flow->heartrate());

    std::string problem;
    EXPECT_EQ(flow->enterReading(69.5, problem), CalibrationFailure::ReadingOutOfRange);
    EXPECT_EQ(flow->enterReading(101, problem), CalibrationFailure::ReadingOutOfRange);
    EXPECT_EQ(flow->step(), Step::Reading); // asked again
    EXPECT_FALSE(history::Spo2CalibrationStore(*defaults_).find(webcam_));
    EXPECT_EQ(flow->enterReading(97, problem), std::nullopt) << problem;
    EXPECT_EQ(flow->step(), Step::Calibrated);
    const history::StoredSpo2Calibration expected{webcam_, 97.0, camera, 1.0,
                                                  platform::foundation::instantFromMicroseconds(1767225600000000)};
    EXPECT_EQ(flow->stored(), expected);
    EXPECT_EQ(history::Spo2CalibrationStore(*defaults_).all(), std::vector{expected});
    EXPECT_EQ(camera_.starts, 1);
    EXPECT_FALSE(camera_.recording);

    // A new flow on the same camera (the screen opened again) finds it; a
    // measurement that finds no pulse stores nothing and keeps it.
    flow = makeFlow(webcam_);
    EXPECT_EQ(flow->step(), Step::Calibrated);
    measure(*flow, LensScene::Dark);
    EXPECT_EQ(flow->step(), Step::Failed);
    EXPECT_EQ(flow->stored(), expected);
    EXPECT_EQ(history::Spo2CalibrationStore(*defaults_).all(), std::vector{expected});

    ASSERT_TRUE(flow->remove(problem)) << problem;
    EXPECT_EQ(flow->step(), Step::Ready);
    EXPECT_TRUE(history::Spo2CalibrationStore(*defaults_).all().empty());
}

TEST_F(Spo2CalibrationFlowTest, CancelledOrWithoutACameraOfItsOwnNothingIsStored)
{
    auto flow = makeFlow(webcam_);
    flow->start();
    queue_.runAll();
    EXPECT_TRUE(camera_.recording);
    flow->cancel();
    EXPECT_EQ(flow->step(), Step::Ready);
    EXPECT_FALSE(camera_.recording);
    queue_.runAll(); // the countdown's steps find nothing to do
    EXPECT_EQ(flow->step(), Step::Ready);

    auto sample = makeFlow(std::nullopt); // the sample recording, an unnamed recording
    EXPECT_EQ(sample->step(), Step::Unavailable);
    sample->start();
    EXPECT_EQ(sample->step(), Step::Unavailable);
    EXPECT_EQ(camera_.starts, 1);
    EXPECT_TRUE(history::Spo2CalibrationStore(*defaults_).all().empty());
}

} // namespace
} // namespace lumitra::lifecycle
