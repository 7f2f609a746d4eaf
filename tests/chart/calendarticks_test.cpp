// The calendar ticks of a time axis, as a table of spans: which boundaries are labelled and how,
// with labels a fixed width per character; that labels of every step stand clear of each other
// along the axis; and that the scale off, or a span that fits no label, gives none.
#include "chart/calendarticks.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kCharWidth = 6; // pixels a character, as a small font gives
constexpr int kSpacing = 6;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

// Handed to calendarTicks as its text measure, which keeps the expected labels independent of
// installed fonts. "07.2024" has seven characters and so measures 42 pixels.
int fixedWidth(const QString& text)
{
    return int(text.size()) * kCharWidth;
}

// Uses UTC so that no daylight-saving change shifts a boundary. Moments before 1970 come out
// negative, which the scale's origin in 1932 already relies on.
qint64 utc(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toSecsSinceEpoch();
}

// The viewer's scale: X counts three-hour intervals from the first shown one.
const kp::CalendarScale kThreeHourly{utc(1932, 1, 1), 3.0 * kHour};

// One row of the span table. The ends are moments in seconds, and the test turns them into axis
// values before asking for ticks.
struct Case
{
    const char* what;
    qint64 from;
    qint64 to;
    int pixels;
    std::vector<const char*> texts; // all of them
};

// Keeps the order of the ticks, so comparing the result also checks that they run forward in time.
// Standard strings let a mismatch print readably.
std::vector<std::string> tickTexts(const std::vector<kp::CalendarTick>& ticks)
{
    std::vector<std::string> texts;
    for (const kp::CalendarTick& t : ticks)
        texts.push_back(t.text.toStdString());
    return texts;
}

// Turns a moment into the X value that kThreeHourly gives it. 06:00 on 1 January 1932 is 21600
// seconds after the origin, and divided by 10800 that is 2.0.
double axisValue(qint64 moment)
{
    return double(moment - kThreeHourly.origin) / kThreeHourly.secondsPerUnit;
}

TEST(CalendarTicks, textsPerSpan)
{
    const kp::FormatSettings fs;
    // The widths explain many of the steps. Since 1932 a year takes about 4 pixels, so a decade
    // takes about 41 and holds a 24-pixel label plus 6 of spacing, while five years would not. In
    // the three weeks a day takes about 18 pixels, and a date needs 48 + 6 = 54, which three days
    // just give. Width alone does not decide, though: in the five-year row a quarter would take
    // about 60 pixels, enough for a month label, yet years are expected.
    const Case cases[] = {
        {"the record since 1932: decades",
         utc(1932, 1, 1),
         utc(2025, 6, 1),
         380,
         {"1940", "1950", "1960", "1970", "1980", "1990", "2000", "2010", "2020"}},
        {"the last year: months",
         utc(2024, 6, 10),
         utc(2025, 6, 10),
         380,
         {"07.2024", "09.2024", "11.2024", "01.2025", "03.2025", "05.2025"}},
        {"a year, wider: every month",
         utc(2024, 6, 10),
         utc(2025, 6, 10),
         800,
         {"07.2024", "08.2024", "09.2024", "10.2024", "11.2024", "12.2024", "01.2025", "02.2025", "03.2025",
          "04.2025", "05.2025", "06.2025"}},
        {"five years: years, not months",
         utc(2019, 3, 1),
         utc(2024, 3, 1),
         1200,
         {"2020", "2021", "2022", "2023", "2024"}},
        {"three weeks: every third day",
         utc(2026, 12, 1),
         utc(2026, 12, 22),
         380,
         {"03.12.26", "06.12.26", "09.12.26", "12.12.26", "15.12.26", "18.12.26", "21.12.26"}},
        {"two days: hours, a day's first one its date; six-hourly",
         utc(2026, 12, 14, 2),
         utc(2026, 12, 16, 2),
         380,
         {"06:00", "12:00", "18:00", "15.12.26", "06:00", "12:00", "18:00", "16.12.26"}},
        {"half a day: every three hours",
         utc(2026, 12, 14, 8),
         utc(2026, 12, 14, 20),
         380,
         {"09:00", "12:00", "15:00", "18:00"}},
        {"four days: no hours",
         utc(2026, 12, 14),
         utc(2026, 12, 18),
         380,
         {"14.12.26", "15.12.26", "16.12.26", "17.12.26", "18.12.26"}},
        {"before 1970",
         utc(1941, 2, 3),
         utc(1941, 2, 4, 12),
         380,
         {"03.02.41", "06:00", "12:00", "18:00", "04.02.41", "06:00", "12:00"}},
    };
    for (const Case& c : cases) {
        // Builds strings from the literals so that the comparison goes by content and not by
        // pointer.
        const std::vector<std::string> want(c.texts.begin(), c.texts.end());
        const auto ticks = kp::calendarTicks(axisValue(c.from), axisValue(c.to), kThreeHourly, c.pixels,
                                             fixedWidth, kSpacing, fs);
        EXPECT_EQ(tickTexts(ticks), want) << c.what;
        // Both ends count as inside the span: the four-day row expects a label on its first and on
        // its last midnight.
        for (const kp::CalendarTick& t : ticks) {
            EXPECT_GE(t.value, axisValue(c.from)) << c.what;
            EXPECT_LE(t.value, axisValue(c.to)) << c.what;
        }
    }
}

TEST(CalendarTicks, hoursWithTheLocalesTimeSeparatorAndTicksOnTheirMoments)
{
    kp::FormatSettings fs;
    // A separator other than the colon shows that the text follows the settings passed in and is
    // not fixed.
    fs.timeSeparator = QLatin1Char('.');
    const auto ticks = kp::calendarTicks(axisValue(utc(2003, 10, 29, 5)), axisValue(utc(2003, 10, 29, 13)),
                                         kThreeHourly, 380, fixedWidth, kSpacing, fs);
    // Eight hours: every hour.
    ASSERT_EQ(ticks.size(), 9u);
    // Tick 0 stands at 05:00, so index 1 is 06:00 and index 8 is 13:00. The size is asserted first
    // because these lines index the vector.
    EXPECT_EQ(ticks[1].text, QStringLiteral("06.00"));
    EXPECT_EQ(ticks[1].value, axisValue(utc(2003, 10, 29, 6)));
    // 13:00 is not a multiple of three hours, so its axis value has a fraction of a third. Exact
    // equality holds only if the tick is computed from its moment and not summed up in steps.
    EXPECT_EQ(ticks[8].value, axisValue(utc(2003, 10, 29, 13)));
}

TEST(CalendarTicks, labelsNeverOverlapAtAnySpanOrWidth)
{
    const kp::FormatSettings fs;
    const qint64 end = utc(2025, 6, 1);
    // From five hours to about 93 years, so that hours, days, months, years and decades each get
    // their turn at a range of widths.
    for (qint64 span : {qint64(5 * kHour), kDay, 3 * kDay, 10 * kDay, 40 * kDay, 100 * kDay, 400 * kDay,
                        1500 * kDay, 4000 * kDay, 34000 * kDay}) {
        for (int pixels : {120, 250, 380, 700, 1400}) {
            const double from = axisValue(end - span);
            const double to = axisValue(end);
            const auto ticks = kp::calendarTicks(from, to, kThreeHourly, pixels, fixedWidth, kSpacing, fs);
            // Starting at 1 compares each tick with the one before it, and an empty or single-tick
            // result passes through without indexing.
            for (std::size_t k = 1; k < ticks.size(); ++k) {
                // Scales the tick from axis units to pixels along the axis, with the span's start
                // at 0 and its end at the full width.
                const double a = (ticks[k - 1].value - from) / (to - from) * pixels;
                const double b = (ticks[k].value - from) / (to - from) * pixels;
                // Labels are centred on their ticks, so neighbours need half of each width plus
                // the spacing. Two labels of 42 pixels need 42 + 6 = 48 between their ticks.
                EXPECT_GE(b - a, (fixedWidth(ticks[k - 1].text) + fixedWidth(ticks[k].text)) / 2.0 + kSpacing)
                    << "span " << span << " s at " << pixels << " px, " << ticks[k].text.toStdString();
            }
            // An empty result would pass the overlap check trivially, so from 250 pixels up at
            // least two labels are demanded. The 120-pixel axis is left out because it may lack
            // room for two.
            if (pixels >= 250) {
                EXPECT_GE(ticks.size(), 2u) << "span " << span << " s at " << pixels << " px";
            }
        }
    }
}

TEST(CalendarTicks, noneWhenOffOrNothingFits)
{
    const kp::FormatSettings fs;
    const double from = axisValue(utc(2020, 1, 1));
    const double to = axisValue(utc(2021, 1, 1));
    // A default-constructed scale is the way to say that the axis has no calendar.
    EXPECT_TRUE(kp::calendarTicks(from, to, kp::CalendarScale{}, 380, fixedWidth, kSpacing, fs).empty());
    // The ends are swapped, so the span runs backwards.
    EXPECT_TRUE(kp::calendarTicks(to, from, kThreeHourly, 380, fixedWidth, kSpacing, fs).empty());
    // Without pixels no label has room, and a distance per unit would come out as zero.
    EXPECT_TRUE(kp::calendarTicks(from, to, kThreeHourly, 0, fixedWidth, kSpacing, fs).empty());
    // A label wider than the axis: a single one may still stand, never two.
    EXPECT_LE(kp::calendarTicks(from, to, kThreeHourly, 20, fixedWidth, kSpacing, fs).size(), 1u);
}

} // namespace
