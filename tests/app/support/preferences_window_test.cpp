// The preferences: the health store's permission as it is kept, changed,
// and followed by the next writes.
#include "testing/qt/QtTestSupport.h"

#include "app/support/PreferencesWindow.h"
#include "health/HealthStoreWriter.h"
#include "platform/foundation/Clock.h"
#include "platform/health/LocalHealthStore.h"
#include "support/DiagnosticsOption.h"
#include "testing/TestContext.h"
#include "testing/qt/ScreenshotSupport.h"
#include "platform/ui/qt/QtPalette.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QStyleOptionButton>

namespace lumitra::app {
namespace {

// Gives the context a health store kept in a file of its data directory, so the samples can be
// counted from the file independently of the writer.
class PreferencesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.healthWriter().setHealthPlatform(std::make_shared<platform::health::LocalHealthPlatform>(file(), nullptr));
    }
    std::filesystem::path file() const { return platform::health::LocalHealthPlatform::fileIn(context.dataDirectory()); }
    // What a measurement writes, then what the store holds.
    size_t samplesAfterAMeasurement()
    {
        // Both values are offered to the writer in every call; the permissions decide which of
        // them reach the file.
        context.healthWriter().writeHeartrate(64, platform::foundation::Clock().now());
        context.healthWriter().writeSpo2(98, platform::foundation::Clock().now());
        // Closing ends the measurement, so the next call starts afresh and meets the boxes as they
        // are by then.
        context.healthWriter().closeHealthStore();
        // A second store object reads the file, so only samples that were really saved count. They
        // add up over the calls: 0 while undecided, then 2, then 3.
        return platform::health::LocalHealthStore(file(), nullptr).samples().size();
    }

    testing::TestContext context;
};

TEST_F(PreferencesWindowTest, TheHealthPermissionIsShownChangedAndTakesEffect)
{
    {
        // The inner scope destroys this window before another one is opened, so the second can't
        // take its state from the first.
        PreferencesWindow window(context);
        ASSERT_NE(window.healthBox(1), nullptr);
        EXPECT_FALSE(window.healthBox(0)->isChecked());
        EXPECT_TRUE(window.healthState()->text().startsWith(QStringLiteral("Not asked yet"))) << window.healthState()->text().toStdString();
        EXPECT_EQ(samplesAfterAMeasurement(), 0u) << "undecided: nothing written";

        // Box 0 stands for the heart rate and box 1 for the saturation; ticking both lets the next
        // measurement add two samples.
        window.healthBox(0)->click();
        window.healthBox(1)->click();
        EXPECT_EQ(window.healthState()->text(), QStringLiteral("A change applies from the next measurement on."));
        EXPECT_EQ(samplesAfterAMeasurement(), 2u);

        // Clears the saturation again, so the next measurement adds one sample to the two already
        // there.
        window.healthBox(1)->click();
        EXPECT_EQ(samplesAfterAMeasurement(), 3u) << "the heart rate only";
        window.resize(440, 360);
        window.show();
        testing::settle(&window);
        testing::saveScreenshot(&window, QStringLiteral("preferences"));
    }
    // A window opened later shows what is kept.
    PreferencesWindow again(context);
    // The mixed state, one box ticked and one clear, also shows that the two permissions are kept
    // separately.
    EXPECT_TRUE(again.healthBox(0)->isChecked());
    EXPECT_FALSE(again.healthBox(1)->isChecked());
}

TEST_F(PreferencesWindowTest, WithoutAHealthStoreTheBoxesSaySoAndDoNothing)
{
    // A context of its own, because SetUp has already given the fixture's one a health store.
    testing::TestContext bare;
    PreferencesWindow window(bare);
    EXPECT_FALSE(window.healthBox(0)->isEnabled());
    EXPECT_EQ(window.healthState()->text(), QStringLiteral("There is no health store to write to on this computer."));
}

// The box of a checked option shows a tick, in either scheme: the brand red
// with the colour on it inside the box, and neither while it is clear.
TEST_F(PreferencesWindowTest, ACheckedBoxShowsItsTick)
{
    PreferencesWindow window(context);
    window.show();
    QCheckBox* box = window.diagnosticsBox();
    const auto coloursInBox = [&] {
        // Lets the window repaint after the box has changed; otherwise the picture could show the
        // earlier state.
        testing::settle(&window);
        QStyleOptionButton option;
        option.initFrom(box);
        // Asks the style where it draws the box itself, so the label's text stays out of the
        // picture.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage image = box->grab(indicator).toImage();
        const QColor brand = platform::ui::qColour(context.palette().brand);
        const QColor onBrand = platform::ui::qColour(context.palette().onBrand);
        int brandPixels = 0, tickPixels = 0;
        // Runs over the size of the image and not of the indicator's rectangle, as a scaled
        // display gives more pixels than the rectangle says.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Only exact matches add 1, so the blended pixels along smooth edges count for
                // neither colour.
                brandPixels += pixel == brand;
                tickPixels += pixel == onBrand;
            }
        return std::pair(brandPixels, tickPixels);
    };
    box->setChecked(false);
    const auto [clearBrand, clearTick] = coloursInBox();
    EXPECT_EQ(clearBrand, 0);
    box->setChecked(true);
    const auto [checkedBrand, checkedTick] = coloursInBox();
    // The limits are well below a full box and tick, so the test doesn't hang on the exact size or
    // shape that a style draws.
    EXPECT_GT(checkedBrand, 20) << "the box is filled";
    EXPECT_GT(checkedTick, 3) << "a tick is drawn on it";
}

TEST_F(PreferencesWindowTest, TheDiagnosticsBoxIsTheOption)
{
    PreferencesWindow window(context);
    EXPECT_EQ(window.diagnosticsBox()->isChecked(), context.diagnostics().shown());
    // One click has to end with the line shown, so this also relies on the option being off to
    // begin with.
    window.diagnosticsBox()->click();
    EXPECT_TRUE(context.diagnostics().shown());
}

} // namespace
} // namespace lumitra::app
