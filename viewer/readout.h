// The cursor readout pieces that the viewer and the bench share: the readout state, ValueAtX,
// the reading of an axis label back into a value, and the overlay's common drawing steps.
#pragma once

#include "chart/canvas.h"
#include "chart/series.h"
#include "platform/colors.h"
#include "platform/formatsettings.h"

#include <QString>

namespace kp {

// What the mouse-move handler records and the after-paint handler draws from. Only the
// mouse-move handler writes it. HitSeriesTitle and HitSeriesColor keep the last curve found
// under the pointer until another one is found.
struct ReadoutState
{
    int MouseX = 0;
    int MouseY = 0;
    QString CursorXLabel;
    QString CursorYLabel;
    QString HitSeriesTitle;
    QString HitSeriesColor; // the colour text less its first two characters: "Lime"
};

// Distances of the overlay from the pointer, in pixels.
constexpr int kOverlayMinMouseX = 2; // no overlay left of this column
constexpr int kTickNear = 5;         // right tick: from MouseX + 45 to MouseX + 5
constexpr int kTickFar = 45;
constexpr int kLeftTickFar = 15;  // left tick: from MouseX - 15 to MouseX - 5
constexpr int kLabelColumn = 10;  // the axis value texts
constexpr int kSeriesColumn = 60; // the curve's name and colour
constexpr int kOverlayFontPoints = 8;
constexpr TColor kOverlayColor = clSilver;
constexpr double kMarkerRangeSlack = 0.1; // markers still move this far left of the axis minimum

// The readout's colour word: the colour text without its first two characters ("clLime" -> "Lime").
QString hitColorText(TColor color);

// The value an axis label shows. The label is read with the locale's decimal separator after its
// group separators are taken out, so "1,000" reads as 1000; anything else that is not a plain
// decimal number throws ConvertError "'%s' is not a valid floating point value".
double readLabelValue(const QString& label, const FormatSettings& fs);

// Steps every overlay starts with: font 8 pt silver; false (draw nothing) while MouseX < 2;
// otherwise the pen is set to silver.
bool beginOverlay(Canvas& canvas, const ReadoutState& state);
// The right tick: (MouseX + 45, MouseY) to (MouseX + 5, MouseY).
void drawRightTick(Canvas& canvas, const ReadoutState& state);
// The four texts: the axis values at column +10, the curve's name and colour at +60, the upper
// row one font height (and 2 pixels) above the pointer's row.
void drawOverlayTexts(Canvas& canvas, const ReadoutState& state);

} // namespace kp

// The Y of the first point, in index order, whose X is not less than x; 0 when there is none.
double ValueAtX(const kp::Series& series, double x);
