/*
 * Draws a mouse overlay from recorded pointer state, turns a shown axis label back into a number,
 * and looks up a series value at an X. beginOverlay comes first, since it sets the font and pen
 * that the tick and the texts are drawn with, and its false result means the others are not to be
 * called. The drawing steps only read the state.
 */
#include "viewer/readout.h"

#include "chart/seriessearch.h"
#include "platform/numbers.h"

namespace kp {

QString hitColorText(TColor color)
{
    return colorToString(color).mid(2);
}

double readLabelValue(const QString& label, const FormatSettings& fs)
{
    // Equal separators must not be stripped: with "," for both, "1,5" would turn into 15.
    if (fs.thousandSeparator.isNull() || fs.thousandSeparator == fs.decimalSeparator ||
        !label.contains(fs.thousandSeparator))
        return strToFloat(label, fs);
    QString plain = label;
    plain.remove(fs.thousandSeparator);
    if (const auto value = tryStrToFloat(plain, fs))
        return *value;
    return strToFloat(label, fs); // fails with the label as shown
}

bool beginOverlay(Canvas& canvas, const ReadoutState& state)
{
    canvas.setFontSize(kOverlayFontPoints);
    canvas.setFontColor(kOverlayColor);
    // The font is already changed when this returns false; the pen is not.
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
    const int h = canvas.fontHeight();
    const int upperRow = state.MouseY + h - 2;
    canvas.textOut(state.MouseX + kLabelColumn, upperRow, state.CursorXLabel);
    canvas.textOut(state.MouseX + kLabelColumn, state.MouseY, state.CursorYLabel);
    canvas.textOut(state.MouseX + kSeriesColumn, upperRow, state.HitSeriesTitle);
    canvas.textOut(state.MouseX + kSeriesColumn, state.MouseY, state.HitSeriesColor);
}

} // namespace kp

double ValueAtX(const kp::Series& series, double x)
{
    // By binary search on X-ordered points, by the scan in index order where set-X broke the order.
    const int i = kp::firstAtOrAfter(series, x);
    return i < 0 ? 0 : series.y(i);
}
