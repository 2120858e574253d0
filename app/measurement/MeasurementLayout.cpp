#include "app/measurement/MeasurementLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumitra::app {
namespace {

constexpr int kNavigationBar = 64;
constexpr int kCheckboxRow = 36;
constexpr int kGaugeHeight = 176;
constexpr int kDiagnosticLine = 32;
constexpr int kBottomMargin = 6;
// The dial's 158 points scale; the unit's line under it keeps its 18.
constexpr int kDialHeight = 158;
constexpr int kUnitLine = kGaugeHeight - kDialHeight;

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

    int bottom() const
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
constexpr std::array<Shrinkable, 10> kShrinkOrder = {{
    {&Rows::gapAboveInstruction, 2},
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

Rows rowsFor(int room)
{
    Rows rows;
    int shortfall = rows.bottom() - room;
    for (const Shrinkable& row : kShrinkOrder) {
        if (shortfall <= 0)
            break;
        const int taken = std::min(shortfall, rows.*row.size - row.least);
        rows.*row.size -= taken;
        shortfall -= taken;
    }
    return rows;
}

int roomOf(int height, bool diagnostics) { return height - (diagnostics ? kDiagnosticLine : kBottomMargin); }

} // namespace

MeasurementLayout MeasurementLayout::forHeight(int height, bool diagnostics)
{
    // At the canvas's height or more the rows keep their places, whatever
    // the bottom line needs.
    const Rows rows = height >= kCanvasHeight ? Rows{} : rowsFor(roomOf(height, diagnostics));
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
    return layout;
}

int MeasurementLayout::minimumHeight(bool diagnostics)
{
    const Rows least = rowsFor(0);
    return least.bottom() + (diagnostics ? kDiagnosticLine : kBottomMargin);
}

int MeasurementLayout::gaugesHeight() const { return static_cast<int>(std::lround(kDialHeight * gaugeScale)) + kUnitLine; }

} // namespace lumitra::app
