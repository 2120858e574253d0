// The measurement screen's rows by height: where they always were on the
// phone's canvas and taller, and in order without overlapping, START inside
// the screen, down to the least height; below it the pane scrolls.
#include "app/measurement/MeasurementLayout.h"

#include <gtest/gtest.h>

namespace lumitra::app {
namespace {

void expectInOrderWithin(const MeasurementLayout& layout, int height, bool diagnostics, const std::string& at)
{
    EXPECT_GE(layout.checkboxes, 64) << at << ": under the navigation bar";
    EXPECT_LE(layout.checkboxes + 36, layout.gauges) << at;
    EXPECT_LE(layout.gauges + layout.gaugesHeight(), layout.hairline) << at;
    EXPECT_LT(layout.hairline, layout.centre) << at;
    EXPECT_LE(layout.centre + layout.centreHeight, layout.instruction) << at;
    EXPECT_LE(layout.instruction + layout.instructionHeight, layout.status) << at;
    EXPECT_LE(layout.status + layout.statusHeight, layout.button) << at;
    EXPECT_LE(layout.bottom(), height - (diagnostics ? 32 : 0)) << at << ": START above the bottom line";
    // Each row keeps room for its text and the value under its dial.
    EXPECT_GE(layout.centreHeight, 90) << at;
    EXPECT_GE(layout.instructionHeight, 34) << at;
    EXPECT_GE(layout.statusHeight, 36) << at;
    EXPECT_GE(layout.buttonHeight, 40) << at;
    EXPECT_GE(layout.gaugeScale, 0.54) << at;
}

TEST(MeasurementLayoutTest, FromTheCanvasHeightUpTheRowsKeepTheirPlaces)
{
    for (const bool diagnostics : {false, true})
        for (const int height : {667, 700, 800, 1080, 2000}) {
            const auto layout = MeasurementLayout::forHeight(height, diagnostics);
            EXPECT_EQ(layout.checkboxes, 80);
            EXPECT_EQ(layout.gauges, 116);
            EXPECT_EQ(layout.gaugeScale, 1.0);
            EXPECT_EQ(layout.hairline, 300);
            EXPECT_EQ(layout.centre, 312);
            EXPECT_EQ(layout.centreHeight, 100);
            EXPECT_EQ(layout.instruction, 432);
            EXPECT_EQ(layout.status, 472);
            EXPECT_EQ(layout.button, 522);
            EXPECT_EQ(layout.buttonHeight, 54) << height;
        }
}

TEST(MeasurementLayoutTest, AShorterScreenTakesTheRoomFromGapsFirstAndKeepsStartInside)
{
    for (const bool diagnostics : {false, true}) {
        const int least = MeasurementLayout::minimumHeight(diagnostics);
        double lastScale = 0;
        for (int height = least; height < MeasurementLayout::kCanvasHeight; ++height) {
            const auto layout = MeasurementLayout::forHeight(height, diagnostics);
            expectInOrderWithin(layout, height, diagnostics,
                                "height " + std::to_string(height) + (diagnostics ? " with diagnostics" : ""));
            EXPECT_GE(layout.gaugeScale, lastScale) << "a taller screen never has smaller gauges";
            lastScale = layout.gaugeScale;
        }
        // The dials are the last to give way.
        EXPECT_EQ(MeasurementLayout::forHeight(560, diagnostics).gaugeScale, 1.0);
        // Below the least height the rows stay as they are there.
        EXPECT_EQ(MeasurementLayout::forHeight(least - 100, diagnostics).bottom(),
                  MeasurementLayout::forHeight(least, diagnostics).bottom());
    }
    // The window's least height (the menu bar and this) fits twice the scale
    // on a 1000-pixel screen, 460 points less a panel.
    EXPECT_LE(MeasurementLayout::minimumHeight(false), 432);
}

} // namespace
} // namespace lumitra::app
