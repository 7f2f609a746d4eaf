// The schedule of checks: slots and their edges, midnight, an unchanged report, failures in a
// row, and a sleep across two slots.
#include "app/schedule.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr qint64 kMinute = 60;

QDateTime utc(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Qt::UTC);
}

std::string text(const QDateTime& moment)
{
    return moment.toUTC().toString(Qt::ISODate).toStdString();
}

TEST(Schedule, SlotsAndTheirEdges)
{
    const struct
    {
        QDateTime now;
        QDateTime last;
        QDateTime next;
    } cases[] = {
        {utc(14, 0, 0), utc(13, 21, 35), utc(14, 0, 35)},      // midnight
        {utc(14, 0, 34, 59), utc(13, 21, 35), utc(14, 0, 35)}, // just before the day's first slot
        {utc(14, 0, 35), utc(14, 0, 35), utc(14, 3, 35)},      // at a slot: it is the last one
        {utc(14, 17, 0), utc(14, 15, 35), utc(14, 18, 35)},
        {utc(14, 18, 35), utc(14, 18, 35), utc(14, 21, 35)},
        {utc(14, 21, 34), utc(14, 18, 35), utc(14, 21, 35)},
        {utc(14, 21, 35), utc(14, 21, 35), utc(15, 0, 35)}, // past midnight
        {utc(31, 23, 59, 59), utc(31, 21, 35), QDateTime(QDate(2027, 1, 1), QTime(0, 35), Qt::UTC)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kp::lastSlot(c.now), c.last) << text(c.now);
        EXPECT_EQ(kp::nextSlot(c.now), c.next) << text(c.now);
        // A clock in local time gives the same slots.
        EXPECT_EQ(kp::nextSlot(c.now.toOffsetFromUtc(-5 * 3600)), c.next) << text(c.now);
    }
}

TEST(Schedule, NextCheckAfterEachKindOfCheck)
{
    const QDateTime issued1530 = utc(14, 15, 30);
    const QDateTime issued1830 = utc(14, 18, 30);
    const struct
    {
        const char* what;
        QDateTime now;
        QDateTime shownIssue; // invalid: the report gives none
        bool newIssue;
        int failuresInRow;
        int spread;
        QDateTime due;
    } cases[] = {
        // A new issue (the first load is one): the next slot plus the spread.
        {"first load", utc(14, 17, 2), issued1530, true, 0, 0, utc(14, 18, 35)},
        {"first load, spread", utc(14, 17, 2), issued1530, true, 0, 217, utc(14, 18, 38, 37)},
        {"spread past its bound", utc(14, 17, 2), issued1530, true, 0, 900, utc(14, 18, 40)},
        {"negative spread", utc(14, 17, 2), issued1530, true, 0, -5, utc(14, 18, 35)},
        {"new issue at a slot", utc(14, 18, 36), issued1830, true, 0, 60, utc(14, 21, 36)},
        {"new issue late in the day", utc(14, 21, 40), utc(14, 21, 30), true, 0, 0, utc(15, 0, 35)},
        // The issue shown came back while a newer one is due: ten minutes, until the next slot.
        {"same issue", utc(14, 18, 36), issued1530, false, 0, 0, utc(14, 18, 46)},
        {"same issue again", utc(14, 20, 0), issued1530, false, 0, 0, utc(14, 20, 10)},
        {"same issue before a slot", utc(14, 21, 30), issued1530, false, 0, 120, utc(14, 21, 37)},
        {"same issue across midnight", utc(14, 23, 58), utc(14, 18, 30), false, 0, 0, utc(15, 0, 8)},
        // ... but not when it is the newest there is (a press between two slots).
        {"same, current issue", utc(14, 19, 0), issued1830, false, 0, 0, utc(14, 21, 35)},
        {"same issue before the first slot", utc(14, 18, 33), issued1530, false, 0, 0, utc(14, 18, 35)},
        // A report without an issue time cannot be told from the last: the next slot.
        {"no issue time", utc(14, 18, 40), QDateTime(), false, 0, 0, utc(14, 21, 35)},
        // Failures in a row: 5, 10, 20, 40 minutes, never past the next slot.
        {"first failure", utc(14, 18, 40), issued1530, false, 1, 0, utc(14, 18, 45)},
        {"second failure", utc(14, 18, 45), issued1530, false, 2, 0, utc(14, 18, 55)},
        {"third failure", utc(14, 18, 55), issued1530, false, 3, 0, utc(14, 19, 15)},
        {"fourth failure", utc(14, 19, 15), issued1530, false, 4, 0, utc(14, 19, 55)},
        {"fifth failure", utc(14, 19, 55), issued1530, false, 5, 0, utc(14, 21, 15)},
        {"sixth failure reaches the slot", utc(14, 21, 15), issued1530, false, 6, 30, utc(14, 21, 35, 30)},
        {"many failures", utc(14, 22, 0), issued1530, false, 400, 0, utc(15, 0, 35)},
        {"failure before midnight", utc(14, 23, 58), issued1830, false, 1, 0, utc(15, 0, 3)},
    };
    for (const auto& c : cases) {
        kp::CheckResult result;
        if (c.shownIssue.isValid())
            result.shownIssue = c.shownIssue;
        result.newIssue = c.newIssue;
        result.failuresInRow = c.failuresInRow;
        const QDateTime due = kp::nextCheckDue(c.now, result, c.spread);
        EXPECT_EQ(due, c.due) << c.what << ": " << text(due);
    }
}

TEST(Schedule, DueAtOrAfterTheMomentAndAfterAClockSetBack)
{
    const QDateTime due = utc(14, 18, 37);
    EXPECT_FALSE(kp::checkIsDue(utc(14, 18, 36, 59), due));
    EXPECT_TRUE(kp::checkIsDue(due, due));
    EXPECT_TRUE(kp::checkIsDue(utc(15, 2, 0), due));
    EXPECT_FALSE(kp::checkIsDue(utc(14, 15, 32), due)); // up to a slot interval and the spread ahead
    EXPECT_TRUE(kp::checkIsDue(utc(13, 18, 0), due));   // the clock went back a day
    EXPECT_FALSE(kp::checkIsDue(utc(14, 18, 40), QDateTime()));
}

// Ticks once a minute from `from` to `to` with the window's rule (due -> check -> next due from
// the check's end, the report always new), and counts the checks.
int checksBetween(const QDateTime& from, const QDateTime& to, QDateTime due)
{
    int checks = 0;
    for (QDateTime now = from; now <= to; now = now.addSecs(kMinute)) {
        if (!kp::checkIsDue(now, due))
            continue;
        ++checks;
        due = kp::nextCheckDue(now, {now, true, 0}, 0);
    }
    return checks;
}

TEST(Schedule, ASleepAcrossTwoSlotsChecksOnceSoonAfterWaking)
{
    const QDateTime due = kp::nextCheckDue(utc(14, 16, 0), {utc(14, 15, 30), true, 0}, 0);
    ASSERT_EQ(due, utc(14, 18, 35));
    // Asleep from 17:00 to 23:10: the first tick after waking checks, the next ten minutes do not.
    EXPECT_EQ(checksBetween(utc(14, 23, 10), utc(14, 23, 20), due), 1);
    // Awake the whole time: one check per slot.
    EXPECT_EQ(checksBetween(utc(14, 16, 0), utc(14, 23, 20), due), 2);
}

} // namespace
