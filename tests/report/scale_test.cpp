// The report's small readers and writers: the issue time, the K index in thirds with its storm
// level, and the one way moments are written.
#include "platform/formatsettings.h"
#include "report/issuetime.h"
#include "report/momenttext.h"
#include "report/stormscale.h"
#include "tests/common/testsupport.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <set>

using kp::StormLevel;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// In seconds, the unit in which QDateTime takes an offset from UTC: 3 * kHour in the moment test
// is +03:00.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

QDateTime utc(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The English format writes 15:30. Changing only its separator lets the moment test tell a writer
// that uses the setting from one with a fixed colon.
kp::FormatSettings dotTimeFormat()
{
    kp::FormatSettings fs = kptest::englishFormat();
    fs.timeSeparator = QLatin1Char('.');
    return fs;
}
// ---- the issue time ----------------------------------------------------------------------------

struct IssueCase
{
    const char* name;
    QByteArray bytes;
    // Without a value, the bytes must give no issue time at all.
    std::optional<QDateTime> expected;
};

class IssueTime : public ::testing::TestWithParam<IssueCase>
{
};

// Bad input has to come back as an empty optional, never as an exception, so one body serves the
// good and the bad rows alike.
TEST_P(IssueTime, ReadsTheIssuedLineOrGivesNoTime)
{
    const IssueCase& c = GetParam();
    std::optional<QDateTime> issued;
    EXPECT_NO_THROW(issued = kp::reportIssueTime(c.bytes));
    // An ASSERT, because both optionals are dereferenced below: were only the expected one filled,
    // going on would read an empty optional.
    ASSERT_EQ(issued.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_EQ(*issued, *c.expected);
        // QDateTime's equality compares moments, so a local time that falls on the same moment
        // would pass the line above. The time specification therefore needs its own check.
        EXPECT_EQ(issued->timeSpec(), Qt::UTC);
    }
}

// Put in front of the issue line in some rows, so that the reader has to find that line further
// down as well as at the very start.
const QByteArray kProduct = ":Product: Daily Geomagnetic Data          DGD.txt\n";
const QByteArray kMarker = "#  Date        A     K-indices        A     K-indices        A     K-indices\n";

// The tag has to begin its line, and all its words must stand on that line: in TooFewWords the
// year comes only after the line break. UT and UTC are both taken, EST is not. The time needs four
// digits, so 930 fails, and the date must exist, so 29 Feb passes in 2024 and fails in 2023.
// BinaryGarbage gives its length, 16, because it holds a zero byte at which a plain C string would
// end.
INSTANTIATE_TEST_SUITE_P(
    Table, IssueTime,
    ::testing::Values(
        IssueCase{"RealForm", kProduct + ":Issued: 1530 UT 01 Nov 2023\n#\n" + kMarker,
                  utc(2023, 11, 1, 15, 30)},
        IssueCase{"FirstLine", ":Issued: 0230 UT 14 Dec 2026", utc(2026, 12, 14, 2, 30)},
        IssueCase{"January", kProduct + ":Issued: 0000 UT 05 Jan 2024\n", utc(2024, 1, 5, 0, 0)},
        IssueCase{"LeapDay", kProduct + ":Issued: 2359 UT 29 Feb 2024\n", utc(2024, 2, 29, 23, 59)},
        IssueCase{"UpperCaseMonthOneDigitDay", ":Issued: 1200 UT 7 SEP 2025\n", utc(2025, 9, 7, 12, 0)},
        IssueCase{"WindowsLineEnds", kProduct + ":Issued: 0600 UTC 31 May 2022\r\n#\r\n",
                  utc(2022, 5, 31, 6, 0)},
        IssueCase{"Missing", kProduct + "#\n" + kMarker, std::nullopt},
        IssueCase{"Empty", QByteArray(), std::nullopt}, IssueCase{"NoWords", ":Issued:\n", std::nullopt},
        IssueCase{"TooFewWords", ":Issued: 1530 UT 01 Nov\n2023\n", std::nullopt},
        IssueCase{"HourTooLarge", ":Issued: 2530 UT 01 Nov 2023\n", std::nullopt},
        IssueCase{"MinuteTooLarge", ":Issued: 1560 UT 01 Nov 2023\n", std::nullopt},
        IssueCase{"ThreeDigitTime", ":Issued: 930 UT 01 Nov 2023\n", std::nullopt},
        IssueCase{"NoSuchDay", ":Issued: 1530 UT 31 Nov 2023\n", std::nullopt},
        IssueCase{"NotALeapYear", ":Issued: 1530 UT 29 Feb 2023\n", std::nullopt},
        IssueCase{"UnknownMonth", ":Issued: 1530 UT 01 Foo 2023\n", std::nullopt},
        IssueCase{"NotUtc", ":Issued: 1530 EST 01 Nov 2023\n", std::nullopt},
        IssueCase{"SignedYear", ":Issued: 1530 UT 01 Nov -2023\n", std::nullopt},
        IssueCase{"TagInsideALine", "# :Issued: 1530 UT 01 Nov 2023\n", std::nullopt},
        IssueCase{"BinaryGarbage", QByteArray(":Issued: \xff\xfe\x00\x01 UT", 16), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- thirds and storm levels -------------------------------------------------------------------

struct LevelCase
{
    double value;
    // The nearest whole number with "o" on it, "-" a third below it and "+" a third above: 4.67 is
    // "5-", 5.00 is "5o" and 5.33 is "5+".
    const char* thirds;
    // The whole number the notation names, so it is rounded and not cut off: 4.33 gives 4, but
    // 4.67 gives 5.
    int kClass;
    StormLevel level;
};

class ThirdsAndLevel : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(ThirdsAndLevel, NotationClassAndLevel)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(kp::thirdsText(c.value), QString::fromLatin1(c.thirds));
    EXPECT_EQ(kp::kIndexClass(c.value), c.kClass);
    EXPECT_EQ(kp::stormLevel(c.value), c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThirdsAndLevel,
    ::testing::Values(
        LevelCase{0.00, "0o", 0, StormLevel::Quiet}, LevelCase{0.33, "0+", 0, StormLevel::Quiet},
        LevelCase{0.67, "1-", 1, StormLevel::Quiet}, LevelCase{3.00, "3o", 3, StormLevel::Quiet},
        LevelCase{3.33, "3+", 3, StormLevel::Quiet}, LevelCase{3.67, "4-", 4, StormLevel::Active},
        LevelCase{4.00, "4o", 4, StormLevel::Active}, LevelCase{4.33, "4+", 4, StormLevel::Active},
        LevelCase{4.67, "5-", 5, StormLevel::G1}, LevelCase{5.00, "5o", 5, StormLevel::G1},
        LevelCase{5.33, "5+", 5, StormLevel::G1}, LevelCase{5.67, "6-", 6, StormLevel::G2},
        LevelCase{6.33, "6+", 6, StormLevel::G2}, LevelCase{6.67, "7-", 7, StormLevel::G3},
        LevelCase{7.33, "7+", 7, StormLevel::G3}, LevelCase{7.67, "8-", 8, StormLevel::G4},
        LevelCase{8.00, "8o", 8, StormLevel::G4}, LevelCase{8.33, "8+", 8, StormLevel::G4},
        LevelCase{8.67, "9-", 9, StormLevel::G4}, LevelCase{9.00, "9o", 9, StormLevel::G5},
        // whole numbers of the old layout, and values just off a third
        LevelCase{2, "2o", 2, StormLevel::Quiet}, LevelCase{7, "7o", 7, StormLevel::G3},
        LevelCase{4.66, "5-", 5, StormLevel::G1}, LevelCase{5.34, "5+", 5, StormLevel::G1}));

// Only the notation is pinned down for NaN; the table has no such row, so no class or level is
// expected for it.
TEST(ThirdsAndLevel, UnknownValueHasNoNotation)
{
    EXPECT_TRUE(kp::thirdsText(kNaN).isEmpty());
}

TEST(StormLevelLook, EveryLevelHasItsWordsAndAReadableColourOfItsOwn)
{
    const struct
    {
        // The name and the longer text are the same for Quiet and Active and differ from G1 on, so
        // a new level needs both, and a row here to be checked.
        StormLevel level;
        const char* name;
        const char* text;
    } texts[] = {{StormLevel::Quiet, "quiet", "quiet"},     {StormLevel::Active, "active", "active"},
                 {StormLevel::G1, "G1", "G1 minor storm"},  {StormLevel::G2, "G2", "G2 moderate storm"},
                 {StormLevel::G3, "G3", "G3 strong storm"}, {StormLevel::G4, "G4", "G4 severe storm"},
                 {StormLevel::G5, "G5", "G5 extreme storm"}};
    // WCAG contrast of each colour on the panel's background.
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB gamma of one channel, given from 0 to 1; the weights below apply to
        // linear light only.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // Taken from the running application, so the contrast is measured against the theme the test
    // runs under, and another palette can change the result.
    const QColor background = QApplication::palette().color(QPalette::Window);
    // Equal colours fall together in the set, so its size shows whether two levels share one. QRgb
    // is a plain integer, which a set can order.
    std::set<QRgb> colours;
    for (const auto& [level, name, text] : texts) {
        EXPECT_EQ(kp::stormLevelName(level), QString::fromLatin1(name));
        EXPECT_EQ(kp::stormLevelText(level), QString::fromLatin1(text));
        const QColor colour = kp::stormLevelColor(level);
        // The ratio is defined as lighter over darker. Sorting the two first makes the check work
        // on light and dark backgrounds alike.
        const double lighter = std::max(luminance(colour), luminance(background));
        const double darker = std::min(luminance(colour), luminance(background));
        // The ratio runs from 1 for equal luminance to 21 for black on white, (1 + 0.05) / (0 +
        // 0.05). WCAG asks for at least 4.5 for text of normal size.
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << text << " " << colour.name().toStdString();
        colours.insert(colour.rgb());
    }
    EXPECT_EQ(colours.size(), std::size(texts));
}

// ---- moments -------------------------------------------------------------

TEST(MomentText, IsWrittenInUtcWithTheLocaleTimeSeparator)
{
    EXPECT_EQ(kp::utcMomentText(utc(2023, 11, 1, 15, 30), kptest::englishFormat()), "01.11.23 15:30 UTC");
    // One-digit parts show the padding to two digits. The separator changes only the time; the
    // date has its dots in either format.
    EXPECT_EQ(kp::utcMomentText(utc(2009, 1, 2, 3, 4), dotTimeFormat()), "02.01.09 03.04 UTC");
    // 01:00 at +03:00 is 22:00 UTC on the day before, so the date must be converted along with the
    // hour.
    const QDateTime plusThree = QDateTime(QDate(2023, 11, 2), QTime(1, 0), Qt::OffsetFromUTC, 3 * kHour);
    EXPECT_EQ(kp::utcMomentText(plusThree, kptest::englishFormat()), "01.11.23 22:00 UTC");
}

} // namespace
