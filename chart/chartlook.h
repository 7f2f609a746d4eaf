// The chart-wide look settings: background, 3D, back wall, title and legend fonts. Plain data,
// read by the painting functions.
#pragma once

#include "platform/colors.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace kp {

struct ChartLook
{
    TColor backgroundColor = clBtnFace;
    bool view3D = true;         // kept as a setting; the chart always draws flat
    bool backWallClear = false; // false: the plot area is filled with the back wall colour
    TColor backWallColor = clWhite;
    QStringList title;
    QFont titleFont;
    TColor titleColor = clBlue;
    QFont legendFont;
    TColor legendTextColor = clBlack;
    TColor legendColor = clWhite;
    TColor legendFrameColor = clBlack;
};

// A font of the given face and size in points, with no style.
QFont makeFont(const QString& face, int points);

} // namespace kp
