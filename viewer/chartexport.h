// The window's exports: the chart to a PNG file at the chart's device pixel ratio, without the
// markers and the readout of the moment and with a caption band that says what it shows (so the
// image stands alone), and rows of values as CSV (app/csvexport.h's writer and the command line's columns). Each file is
// written whole or not at all (a temporary file renamed over it); a failure throws kp::Failure
// with the file's name and the reason. Also the file dialog that asks where.
#pragma once

#include "app/csvexport.h"
#include "app/exportcaption.h"
#include "chart/chart.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace kp {

// Asks where to save: a caption, a suggested path, a name filter ("PNG images (*.png)") and the
// suffix added to a name given without one. Empty when the user cancels.
using SaveFileAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                                            const QString& filter, const QString& suffix)>;

// The file dialog.
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                        const QString& suffix);

// A complete redraw of the chart into an image of its size times its device pixel ratio.
QImage chartImage(Chart& chart);
// The same without the markers and the after-paint overlay (Chart::renderPlainImage).
QImage plainChartImage(Chart& chart);

// The caption band's lines, top to bottom: the title; the range with the zone; the source.
QStringList captionLines(const ExportCaption& caption);
// The image with the caption band under it, in the chart's colours, at the image's device pixel
// ratio; a line too long for the width ends in "…".
QImage captionedImage(const QImage& chart, const ExportCaption& caption);

void savePng(const QImage& image, const QString& path);
void saveCsv(const std::vector<CsvRow>& rows, const QString& path);

} // namespace kp
