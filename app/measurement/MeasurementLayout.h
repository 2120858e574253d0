#pragma once

namespace lumitra::app {

// Where the measurement screen's rows go at a height. From the height of
// the phone's canvas (667 points) up they sit where they always have; a
// shorter screen takes the room from the gaps first, then from START and
// the centre, then makes the gauges smaller, so START stays in the window.
// Below `minimumHeight` nothing shrinks further and the pane scrolls.
struct MeasurementLayout {
    static constexpr int kCanvasHeight = 667;

    int checkboxes = 80;     // top of the checkbox row (36 high)
    int gauges = 116;        // top of the gauge panels
    double gaugeScale = 1.0; // of their dials' 160 x 158 points; the unit's line stays 18 high
    int hairline = 300;
    int centre = 312;        // the last measurement or the live trace
    int centreHeight = 100;
    int instruction = 432;   // the grey line
    int instructionHeight = 40;
    int status = 472;        // the red line
    int statusHeight = 42;
    int button = 522;        // START and STOP
    int buttonHeight = 54;

    // `diagnostics`: the diagnostic line takes the screen's bottom 32 points.
    static MeasurementLayout forHeight(int height, bool diagnostics);
    static int minimumHeight(bool diagnostics);

    int gaugesHeight() const;
    int bottom() const { return button + buttonHeight; }
};

} // namespace lumitra::app
