// The one way moments are written: "dd.mm.yy hh:nn", the colon being the locale's time separator;
// "dd.mm.yyyy hh:nn" where two-digit years would repeat (the history's labels across decades).
// The chart's point labels, the summary line and the notice all write moments through it.
#pragma once

#include "platform/formatsettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kp {

// How many digits of the year a day's text writes: the last two ("yy"), or all four ("yyyy").
enum class YearDigits { Two, Four };

// Appends "dd.mm.yy" (or "dd.mm.yyyy") for the day.
void appendDayText(QString& text, const QDate& date, YearDigits year = YearDigits::Two);

// A day as "dd.mm.yy" (the moment's form without its clock time).
QString dayText(const QDate& date);

// Appends "dd.mm.yy hh:nn" (or "dd.mm.yyyy hh:nn") for the day and the clock time given.
void appendMomentText(QString& text, const QDate& date, int hour, int minute, const FormatSettings& fs,
                      YearDigits year = YearDigits::Two);

// A moment as "dd.mm.yy hh:nn" (or "dd.mm.yyyy hh:nn"), in the moment's own time spec (local time
// for a file's date).
QString momentText(const QDateTime& moment, const FormatSettings& fs, YearDigits year = YearDigits::Two);

// A moment as "dd.mm.yy hh:nn UTC", written in UTC whatever the moment's own time spec.
QString utcMomentText(const QDateTime& moment, const FormatSettings& fs);

// A moment's clock time alone as "hh:nn UTC", written in UTC whatever the moment's own time spec.
QString utcClockText(const QDateTime& moment, const FormatSettings& fs);

} // namespace kp
