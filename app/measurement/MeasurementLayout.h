#pragma once

namespace lumitra::app {

// Where the measurement screen's rows go at a height. From the height of
// the phone's canvas (667 points) up they sit where they always have; a
// shorter screen takes the room from the gaps first, then from START and
// the centre, then makes the dials smaller, so START stays in the window.
// Below `minimumHeight` nothing shrinks further and the pane scrolls.
struct MeasurementLayout {
    static constexpr int kCanvasHeight = 667;

    // What the screen shows under START: the camera panel (0 while it is
    // hidden) and the diagnostic line, which takes the bottom 32 points.
    struct Below {
        int cameraPanel = 0;
        bool diagnostics = false;
    };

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
    int cameraPanel = 588;   // top of the camera panel

    static MeasurementLayout forHeight(int height, Below below);
    // The least height at which the rows and what is below START fit.
    static int minimumHeight(Below below);
    // The least height at which START is whole, with what is below it out
    // of sight: the window is never shorter.
    static int startVisibleHeight();

    int gaugesHeight() const;
    int bottom() const { return button + buttonHeight; }
};

} // namespace lumitra::app
