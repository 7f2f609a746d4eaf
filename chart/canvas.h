// The drawing canvas handed to the chart's after-paint event: a small pen/font/text interface over
// the painter of the chart's drawing, reset before every event to pen black 1 px solid, brush
// white, font "Arial" 10 pt black, transparent text background. It works at the paint device's
// resolution: font sizes in points become pixels by the device's dots per inch.
#pragma once

#include "platform/colors.h"

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

namespace kp {

constexpr int kCanvasDefaultFontPoints = 10;
inline constexpr const char* kCanvasDefaultFace = "Arial";

class Canvas
{
public:
    explicit Canvas(QPainter& painter);

    // Back to pen black 1 px solid, brush white, font "Arial" 10 pt black, pen position (0, 0).
    void reset();

    void setFontSize(int points);
    int fontSize() const { return fontPoints_; }
    void setFontColor(TColor color);
    TColor fontColor() const { return fontColor_; }
    // The font's height as a negative pixel count: -round(points * dpi / 72).
    int fontHeight() const;

    void setPenColor(TColor color);
    TColor penColor() const { return penColor_; }
    void moveTo(int x, int y);
    // A one-pixel line from the pen position to (x, y), its end pixel not drawn, no antialiasing;
    // the pen position moves to (x, y).
    void lineTo(int x, int y);
    QPoint penPos() const { return pos_; }

    // Draws text with its top-left corner at (x, y) on a transparent background; empty text
    // draws nothing.
    void textOut(int x, int y, const QString& text);

    // The resolution the canvas works at (dots per inch of the paint device).
    int dpi() const;

private:
    QFont currentFont() const;

    QPainter& painter_;
    int fontPoints_ = kCanvasDefaultFontPoints;
    TColor fontColor_ = clBlack;
    TColor penColor_ = clBlack;
    TColor brushColor_ = clWhite;
    QPoint pos_;
};

} // namespace kp
