// The small pictures of the buttons in the row above the day list, drawn here so that they look
// the same on every desktop: a download (the record since 1932), a picture (the chart as PNG) and
// a table (the values as CSV), in the given ink, at one and two device pixels per pixel.
#pragma once

#include <QColor>
#include <QIcon>

namespace kp {

enum class RowIcon { Download, Picture, Table };

QIcon rowIcon(RowIcon icon, const QColor& ink);

} // namespace kp
