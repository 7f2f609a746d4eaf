/*
 * Makes fonts sized in points; Qt needs a size above zero.
 */
#include "chart/chartlook.h"

namespace kp {

QFont makeFont(const QString& face, int points)
{
    QFont font(face);
    font.setPointSize(points);
    return font;
}

} // namespace kp
