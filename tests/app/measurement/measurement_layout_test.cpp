// The measurement screen's rows by height: where they always were on the
// phone's canvas and taller, and in order without overlapping, START and
// what is below it inside the screen, down to the least height; below it
// the pane scrolls.
#include "app/measurement/MeasurementLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace lumitra::app {
namespace {

using Below = MeasurementLayout::Below;

struct BelowCase {
    const char* name;
    Below below;
};
constexpr BelowCase kBelowCases[] = {
    {"nothing below START", {0, false}},
    {"the diagnostic line", {0, true}},
    {"the camera panel", {70, false}},
    {"both", {70, true}},
};

void expectInOrderWithin(const MeasurementLayout& layout, int height, Below below, const std::string& at)
{
    EXPECT_GE(layout.checkboxes, 64) << at << ": under the navigation bar";
    EXPECT_LE(layout.checkboxes + 36, layout.gauges) << at;
    EXPECT_LE(layout.gauges + layout.gaugesHeight(), layout.hairline) << at;
    EXPECT_LT(layout.hairline, layout.centre) << at;
    EXPECT_LE(layout.centre + layout.centreHeight, layout.instruction) << at;
    EXPECT_LE(layout.instruction + layout.instructionHeight, layout.status) << at;
    EXPECT_LE(layout.status + layout.statusHeight, layout.button) << at;
    const int underStart = below.cameraPanel > 0 ? layout.cameraPanel + below.cameraPanel : layout.bottom();
    EXPECT_LE(layout.bottom(), layout.cameraPanel) << at;
    EXPECT_LE(underStart, height - (below.diagnostics ? 32 : 0)) << at << ": all of it above the bottom line";
    // Each row keeps room for its text and the value under its dial.
    EXPECT_GE(layout.centreHeight, 90) << at;
    EXPECT_GE(layout.instructionHeight, 34) << at;
    EXPECT_GE(layout.statusHeight, 36) << at;
    EXPECT_GE(layout.buttonHeight, 40) << at;
    EXPECT_GE(layout.gaugeScale, 0.54) << at;
}

TEST(MeasurementLayoutTest, FromTheCanvasHeightUpTheRowsKeepTheirPlaces)
{
    for (const auto& c : kBelowCases)
        for (const int height : {667, 700, 800, 1080, 2000}) {
            SCOPED_TRACE(std::string(c.name) + ", height " + std::to_string(height));
            const auto layout = MeasurementLayout::forHeight(height, c.below);
            EXPECT_EQ(layout.checkboxes, 80);
            EXPECT_EQ(layout.gauges, 116);
            EXPECT_EQ(layout.gaugeScale, 1.0);
            EXPECT_EQ(layout.gaugesHeight(), 176);
            EXPECT_EQ(layout.hairline, 300);
            EXPECT_EQ(layout.centre, 312);
            EXPECT_EQ(layout.centreHeight, 100);
            EXPECT_EQ(layout.instruction, 432);
            EXPECT_EQ(layout.status, 472);
            EXPECT_EQ(layout.button, 522);
            EXPECT_EQ(layout.buttonHeight, 54);
            EXPECT_EQ(layout.cameraPanel, 588);
        }
}

TEST(MeasurementLayoutTest, AShorterScreenTakesTheRoomFromGapsFirstAndKeepsItsRowsInside)
{
    for (const auto& c : kBelowCases) {
        const int least = MeasurementLayout::minimumHeight(c.below);
        double lastScale = 0;
        for (int height = least; height < MeasurementLayout::kCanvasHeight; ++height) {
            const auto layout = MeasurementLayout::forHeight(height, c.below);
            expectInOrderWithin(layout, height, c.below, std::string(c.name) + ", height " + std::to_string(height));
            EXPECT_GE(layout.gaugeScale, lastScale) << c.name << ": a taller screen never has smaller dials";
            lastScale = layout.gaugeScale;
        }
        // Below the least height the rows stay as they are there.
        EXPECT_EQ(MeasurementLayout::forHeight(least - 100, c.below).cameraPanel,
                  MeasurementLayout::forHeight(least, c.below).cameraPanel)
            << c.name;
    }
    // The dials are the last to give way.
    EXPECT_EQ(MeasurementLayout::forHeight(560, {}).gaugeScale, 1.0);
}

TEST(MeasurementLayoutTest, StartIsWholeAtTheWindowsLeastHeightWhateverIsBelowIt)
{
    // The window's least height (the menu bar and this) fits twice the
    // scale on a 1000-pixel screen, 460 points less a panel.
    const int visible = MeasurementLayout::startVisibleHeight();
    EXPECT_LE(visible, 432);
    for (const auto& c : kBelowCases) {
        const auto layout = MeasurementLayout::forHeight(MeasurementLayout::minimumHeight(c.below), c.below);
        EXPECT_LE(layout.bottom(), visible) << c.name << ": START is seen before scrolling";
    }
}

} // namespace
} // namespace lumitra::app
