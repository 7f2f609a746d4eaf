// Labels of a time axis on calendar boundaries (UTC): whole years ("1957") over decades, months
// ("03.2024") over a year or two, days ("14.12.26") over weeks, and hours ("09:00", a day's first
// one as its date) only under kHourSpanLimit. Among the steps the span allows, the finest one whose
// labels all stand clear of each other is taken. Pure: the texts' widths come from the caller.
#pragma once

#include "platform/formatsettings.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace kp {

// How an axis's values are moments: X = (moment - origin) / secondsPerUnit, the moment in UTC
// seconds. Off while secondsPerUnit is 0.
struct CalendarScale
{
    qint64 origin = 0;
    double secondsPerUnit = 0.0;

    bool enabled() const { return secondsPerUnit > 0; }
    bool operator==(const CalendarScale&) const = default;
};

// Hours are labelled only on a span shorter than this.
constexpr qint64 kHourSpanLimit = 3 * 24 * 3600;

struct CalendarTick
{
    double value; // on the axis
    QString text;
};

// The ticks within [minimum, maximum] on an axis `lengthPixels` long, each label `width(text)`
// pixels wide and at least `spacing` pixels clear of the next; in ascending order. Empty when the
// scale is off or no step fits.
std::vector<CalendarTick> calendarTicks(double minimum, double maximum, const CalendarScale& scale,
                                        int lengthPixels, const std::function<int(const QString&)>& width,
                                        int spacing, const FormatSettings& fs);

} // namespace kp
