// The caption band of an exported chart image, as texts: what the chart is (its title), the span of
// time it shows, where the values come from (the report's issue time, or GFZ Potsdam's credit
// where values of its record are shown, as the record's licence asks) and the time zone. Plain
// data in, texts out: the window draws them under the chart.
#pragma once

#include "app/viewermodel.h"
#include "platform/formatsettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kp {

struct ExportCaption
{
    QString title;  // the chart's title lines, joined by " · "
    QString range;  // "14.11.2026 00:00 – 14.12.2026 21:00" (UTC); empty when no value is in view
    QString source; // "NOAA SWPC report issued ...", "Kp record: GFZ Potsdam (CC BY 4.0)", ...
    QString zone;   // "UTC"
};

// What the caption is made of.
struct CaptionFacts
{
    QStringList title;
    std::optional<qint64> from; // the first and last value in view, UTC seconds of their intervals
    std::optional<qint64> to;
    bool history = false;       // a longer range of the history, not the report's view
    std::optional<QDateTime> issued; // the report's issue time (the report's view)
    bool recordShown = false;   // values of GFZ Potsdam's record are shown
};

ExportCaption exportCaption(const CaptionFacts& facts, const FormatSettings& fs);

// The facts of the model drawn, for the chart's title and the span of X it shows (the bottom
// axis's range; the values in it give the moments).
CaptionFacts captionFacts(const ViewerModel& model, const QStringList& title, double xFrom, double xTo);

} // namespace kp
