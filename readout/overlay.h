// The drawing steps the readout overlays beside the pointer share: the font and pen, the right
// tick, and the four texts of the axis values and the curve found under the pointer.
#pragma once

#include "chart/canvas.h"
#include "platform/colors.h"
#include "readout/readoutstate.h"

namespace kp {

// Distances of the overlay from the pointer, in pixels.
constexpr int kOverlayMinMouseX = 2; // no overlay left of this column
constexpr int kTickNear = 5;         // right tick: from MouseX + 45 to MouseX + 5
constexpr int kTickFar = 45;
constexpr int kLeftTickFar = 15;  // left tick: from MouseX - 15 to MouseX - 5
constexpr int kLabelColumn = 10;  // the axis value texts
constexpr int kSeriesColumn = 60; // the curve's name and colour
constexpr int kOverlayFontPoints = 8;
constexpr TColor kOverlayColor = clSilver;

// Steps every overlay starts with: font 8 pt silver; false (draw nothing) while MouseX < 2;
// otherwise the pen is set to silver.
bool beginOverlay(Canvas& canvas, const ReadoutState& state);
// The right tick: (MouseX + 45, MouseY) to (MouseX + 5, MouseY).
void drawRightTick(Canvas& canvas, const ReadoutState& state);
// The four texts: the axis values at column +10, the curve's name and colour at +60, the upper
// row one font height (and 2 pixels) above the pointer's row.
void drawOverlayTexts(Canvas& canvas, const ReadoutState& state);

} // namespace kp
