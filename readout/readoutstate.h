// The state of a cursor readout: where the pointer is, the axis values shown beside it, and the
// last curve found under it. The mouse-move handler writes it (through the readout step); the
// after-paint handler draws from it.
#pragma once

#include <QString>

namespace kp {

// HitSeriesTitle and HitSeriesColor keep the last curve found under the pointer until another one
// is found.
struct ReadoutState
{
    int MouseX = 0;
    int MouseY = 0;
    QString CursorXLabel;
    QString CursorYLabel;
    QString HitSeriesTitle;
    QString HitSeriesColor; // the colour text less its first two characters: "Lime"
};

} // namespace kp
