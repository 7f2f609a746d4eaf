// The one way moments are written: "dd.mm.yy hh:nn", the colon being the locale's time separator.
// The chart's point labels, the summary line and the notice all write moments through it.
#pragma once

#include "platform/formatsettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kp {

// Appends "dd.mm.yy" for the day.
void appendDayText(QString& text, const QDate& date);

// A day as "dd.mm.yy" (the moment's form without its clock time).
QString dayText(const QDate& date);

// Appends "dd.mm.yy hh:nn" for the day and the clock time given.
void appendMomentText(QString& text, const QDate& date, int hour, int minute, const FormatSettings& fs);

// A moment as "dd.mm.yy hh:nn", in the moment's own time spec (local time for a file's date).
QString momentText(const QDateTime& moment, const FormatSettings& fs);

// A moment as "dd.mm.yy hh:nn UTC", written in UTC whatever the moment's own time spec.
QString utcMomentText(const QDateTime& moment, const FormatSettings& fs);

} // namespace kp
