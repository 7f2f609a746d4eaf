/*
 * Draws the pointer overlay in steps that share the canvas's current font and pen. beginOverlay
 * must run first, and the other two follow only when it returns true.
 */
#include "readout/overlay.h"

namespace kp {

bool beginOverlay(Canvas& canvas, const ReadoutState& state)
{
    // The font is set before the column test, so it is changed even when the result is false.
    canvas.setFontSize(kOverlayFontPoints);
    canvas.setFontColor(kOverlayColor);
    if (state.MouseX < kOverlayMinMouseX)
        return false;
    canvas.setPenColor(kOverlayColor);
    return true;
}

void drawRightTick(Canvas& canvas, const ReadoutState& state)
{
    canvas.moveTo(state.MouseX + kTickFar, state.MouseY);
    canvas.lineTo(state.MouseX + kTickNear, state.MouseY);
}

void drawOverlayTexts(Canvas& canvas, const ReadoutState& state)
{
    // The row distance follows the canvas's current font, so the font size must already be set.
    const int h = canvas.fontHeight();
    const int upperRow = state.MouseY + h - 2;
    canvas.textOut(state.MouseX + kLabelColumn, upperRow, state.CursorXLabel);
    canvas.textOut(state.MouseX + kLabelColumn, state.MouseY, state.CursorYLabel);
    canvas.textOut(state.MouseX + kSeriesColumn, upperRow, state.HitSeriesTitle);
    canvas.textOut(state.MouseX + kSeriesColumn, state.MouseY, state.HitSeriesColor);
}

} // namespace kp
