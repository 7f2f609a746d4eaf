// When the window checks the report next. NOAA issues the report every three hours from 00:30
// UTC; a check is due at the next slot (00:35, 03:35, ..., 21:35 UTC) plus a spread of up to five
// minutes that the caller draws once per slot, so that many viewers do not arrive at once. A
// check that brought the issue already shown, while a newer one is due, is tried again in ten
// minutes; failures back off 5, 10, 20, 40 ... minutes. Neither ever waits past the next slot.
// Pure functions of the time and what the last check found; the window only carries them out.
#pragma once

#include "platform/kpinterval.h"

#include <QDateTime>
#include <optional>

namespace kp {

// The slots: the first at 00:35 UTC, then one per K interval, as the report is issued.
constexpr int kFirstSlotMinuteOfDay = 35;
constexpr qint64 kSlotIntervalSeconds = kKpIntervalSeconds;
// The report is issued this long before each slot.
constexpr qint64 kIssueBeforeSlotSeconds = 5 * 60;
// The largest spread after a slot.
constexpr int kMaxSpreadSeconds = 300;
// Again this soon when a check brought the issue already shown.
constexpr qint64 kUnchangedRetrySeconds = 10 * 60;
// The first retry after a failure; each further failure in a row doubles it.
constexpr qint64 kFirstFailureRetrySeconds = 5 * 60;

// The first slot strictly after `now` (without the spread), in UTC.
QDateTime nextSlot(const QDateTime& now);

// The last slot at or before `now`, in UTC.
QDateTime lastSlot(const QDateTime& now);

// What the last check (a press, a load at start or a scheduled check) found.
struct CheckResult
{
    // The issue time of the report shown after the check; nullopt when it gives none.
    std::optional<QDateTime> shownIssue;
    // The check brought an issue that was not shown before (the first load always does).
    bool newIssue = false;
    // Checks that failed in a row, this one included; 0 when this one brought a report.
    int failuresInRow = 0;
};

// When the next check is due after a check that ended at `now`. `spreadSeconds` (0 to
// kMaxSpreadSeconds, clamped) is added to the slot.
QDateTime nextCheckDue(const QDateTime& now, const CheckResult& result, int spreadSeconds);

// Whether a check is due: `now` has reached `due`. A clock set back by more than a slot interval
// (`due` lies further ahead than any schedule puts it) counts as due too, so the schedule starts
// again from the clock's time.
bool checkIsDue(const QDateTime& now, const QDateTime& due);

} // namespace kp
