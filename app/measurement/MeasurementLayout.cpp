#include "app/measurement/MeasurementLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumitra::app {
namespace {

constexpr int kNavigationBar = 64;
constexpr int kCheckboxRow = 36;
constexpr int kGaugeHeight = 176;
// The dial's 158 points scale; the unit's line under it keeps its 18.
constexpr int kDialHeight = 158;
constexpr int kUnitLine = kGaugeHeight - kDialHeight;
constexpr int kDiagnosticLine = 32;
constexpr int kBottomMargin = 6;

// The rows' heights and the gaps between them, top to bottom, with how far
// each may shrink; at their natural sizes they give the canvas's places.
struct Rows {
    int gapAboveCheckboxes = 16;
    int gauges = kGaugeHeight;
    int gapAboveHairline = 8;
    int gapBelowHairline = 11;
    int centre = 100;
    int gapAboveInstruction = 20;
    int instruction = 40;
    int status = 42;
    int gapAboveButton = 8;
    int button = 54;
    int gapAboveCamera = 12;

    int buttonBottom() const
    {
        return kNavigationBar + gapAboveCheckboxes + kCheckboxRow + gauges + gapAboveHairline + 1 + gapBelowHairline +
               centre + gapAboveInstruction + instruction + status + gapAboveButton + button;
    }
};

struct Shrinkable {
    int Rows::*size;
    int least;
};

// In the order the room is taken from them.
constexpr std::array<Shrinkable, 11> kShrinkOrder = {{
    {&Rows::gapAboveInstruction, 2},
    {&Rows::gapAboveCamera, 4},
    {&Rows::gapAboveCheckboxes, 4},
    {&Rows::gapBelowHairline, 4},
    {&Rows::gapAboveHairline, 4},
    {&Rows::gapAboveButton, 4},
    {&Rows::button, 40},
    {&Rows::centre, 90},
    {&Rows::instruction, 34},
    {&Rows::status, 36},
    {&Rows::gauges, 104}, // the dials still read at a little over half their size
}};

// Everything from the top to the bottom of what is below START.
int bottomOf(const Rows& rows, MeasurementLayout::Below below)
{
    return rows.buttonBottom() + (below.cameraPanel > 0 ? rows.gapAboveCamera + below.cameraPanel : 0) +
           (below.diagnostics ? kDiagnosticLine : kBottomMargin);
}

Rows rowsFor(int height, MeasurementLayout::Below below)
{
    Rows rows;
    int shortfall = bottomOf(rows, below) - height;
    for (const Shrinkable& row : kShrinkOrder) {
        if (shortfall <= 0)
            break;
        if (row.size == &Rows::gapAboveCamera && below.cameraPanel == 0)
            continue;
        const int taken = std::min(shortfall, rows.*row.size - row.least);
        rows.*row.size -= taken;
        shortfall -= taken;
    }
    return rows;
}

} // namespace

MeasurementLayout MeasurementLayout::forHeight(int height, Below below)
{
    // At the canvas's height or more the rows keep their places, whatever
    // is below START.
    const Rows rows = height >= kCanvasHeight ? Rows{} : rowsFor(height, below);
    MeasurementLayout layout;
    layout.checkboxes = kNavigationBar + rows.gapAboveCheckboxes;
    layout.gauges = layout.checkboxes + kCheckboxRow;
    layout.gaugeScale = static_cast<double>(rows.gauges - kUnitLine) / kDialHeight;
    layout.hairline = layout.gauges + rows.gauges + rows.gapAboveHairline;
    layout.centre = layout.hairline + 1 + rows.gapBelowHairline;
    layout.centreHeight = rows.centre;
    layout.instruction = layout.centre + rows.centre + rows.gapAboveInstruction;
    layout.instructionHeight = rows.instruction;
    layout.status = layout.instruction + rows.instruction;
    layout.statusHeight = rows.status;
    layout.button = layout.status + rows.status + rows.gapAboveButton;
    layout.buttonHeight = rows.button;
    layout.cameraPanel = layout.bottom() + rows.gapAboveCamera;
    return layout;
}

int MeasurementLayout::minimumHeight(Below below) { return bottomOf(rowsFor(0, below), below); }

int MeasurementLayout::startVisibleHeight() { return minimumHeight({}); }

int MeasurementLayout::gaugesHeight() const { return static_cast<int>(std::lround(kDialHeight * gaugeScale)) + kUnitLine; }

} // namespace lumitra::app
