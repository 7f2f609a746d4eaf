// Reading NOAA's real-time solar wind (rtsw/rtsw_mag_1m.json, the field, and rtsw/rtsw_wind_1m.json,
// the plasma), as served since 2026: an array of objects, newest first, one row per spacecraft per
// minute interleaved in no fixed order ("SOLAR1" active, "ACE" and "IMAP" not), time tags with
// seconds on some spacecraft's rows. Only rows whose `active` is true count, and of those the
// newest by time that has the value: each value is taken on its own, with its own time, so a null
// (a gap) on the newest row gives the newest row that has one. A number outside the field's range
// (a fill such as -9999) is no value. A file that is not such an array, has no active row, or lacks
// one of its fields in every row is refused with the reason; a field that is there but without a
// value in any active row is simply not known.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cmath>
#include <limits>

namespace kp {

// A value with the time of the row it came from; unknown while the time is invalid.
struct TimedValue
{
    double value = std::numeric_limits<double>::quiet_NaN();
    QDateTime time; // UTC; invalid when unknown

    bool known() const { return time.isValid(); }
    bool operator==(const TimedValue& other) const
    {
        return time == other.time && (!known() || value == other.value);
    }
};

// The field (nT): Bz in GSM coordinates and the total field Bt.
struct SolarWindField
{
    TimedValue bz;
    TimedValue bt;
    QString failure; // why the file cannot be read; empty when it was

    bool read() const { return failure.isEmpty(); }
};

// The plasma: the proton speed (km/s) and density (per cm³).
struct SolarWindPlasma
{
    TimedValue speed;
    TimedValue density;
    QString failure;

    bool read() const { return failure.isEmpty(); }
};

SolarWindField readSolarWindField(QByteArrayView bytes);
SolarWindPlasma readSolarWindPlasma(QByteArrayView bytes);

// Whether downloaded bytes may replace the copy: empty when they read, else the reason.
QString checkSolarWindField(const QByteArray& bytes);
QString checkSolarWindPlasma(const QByteArray& bytes);

} // namespace kp
