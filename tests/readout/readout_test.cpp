/*
 * Checks the pieces a readout is built from: finding a curve's value at an X, reading an axis
 * label back as a number, and turning a value or a colour into display text. The lookup is tested
 * with hand-worked cases and then against a plain linear scan, which serves as the reference for
 * repeated and unordered X values.
 */
#include "chart/lineseries.h"
#include "platform/failure.h"
#include "readout/readouttext.h"
#include "readout/valueatx.h"
#include "tests/common/testsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ValueAtX, StepLookupToTheRight)
{
    // Point i has X i and Y 100 + i, so a result names the point it came from, and 0 can only mean
    // that no point was found.
    kp::LineSeries series;
    for (int i = 0; i <= 20; ++i)
        series.addValue(100 + i);
    struct Case
    {
        double x;
        double y;
    };
    // The lookup steps to the next point and does not interpolate: 12.4 gives point 13, hence 113.
    // Left of the first point it gives that point's value; past the last it gives 0.
    const Case cases[] = {{12.4, 113}, {12, 112}, {0, 100}, {-5, 100}, {20, 120}, {20.001, 0}, {1e9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ValueAtX(series, c.x), c.y) << c.x;
    kp::LineSeries empty;
    EXPECT_EQ(ValueAtX(empty, 0), 0);
}

TEST(ValueAtX, AGapGivesNaNItsNeighboursTheirValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    kp::LineSeries series;
    for (const double y : {1.0, nan, nan, 4.0})
        series.addValue(y);
    EXPECT_EQ(ValueAtX(series, 0), 1);
    // NaN compares unequal even to itself, so EXPECT_EQ could not check a gap.
    EXPECT_TRUE(std::isnan(ValueAtX(series, 0.5))); // the first point at or after is the gap
    EXPECT_TRUE(std::isnan(ValueAtX(series, 2)));
    EXPECT_EQ(ValueAtX(series, 2.5), 4);
}

TEST(ValueAtX, FirstMatchInIndexOrderEvenWhenOrderIsBroken)
{
    kp::LineSeries series;
    for (int i = 0; i < 5; ++i)
        series.addValue(i * 10);        // X 0..4, Y 0..40
    // Point 2 still has exactly X 2 and Y 20, but the earlier point 1 must win.
    series.setX(1, 100);                // X 0, 100, 2, 3, 4
    EXPECT_EQ(ValueAtX(series, 2), 10); // point 1 (X 100) is the first with X >= 2
}

// The lookup as the readout defines it: the first point in index order with X >= x.
double linearValueAtX(const kp::Series& series, double x)
{
    // Assumes no order among the X values, so it stays correct after setX; an empty series falls
    // through to 0.
    for (int i = 0; i < series.count(); ++i) {
        if (series.x(i) >= x)
            return series.y(i);
    }
    return 0;
}

TEST(ValueAtX, SameAsTheLinearScanOverATableOfSeries)
{
    struct Case
    {
        const char* name;
        std::vector<double> xs;
        int brokenIndex = -1; // set-X this point to brokenValue
        double brokenValue = 0;
    };
    // In a run of equal X the first point counts: X 1 in the second case gives 101, not 102 or
    // 103. With point 2 moved to 5.5, looking up 3 gives 102 although point 3 matches exactly.
    const Case cases[] = {
        {"one point", {5}},
        {"runs of equal X", {0, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4}},
        {"all equal", {7, 7, 7, 7}},
        {"negative and fractional", {-3.5, -1, -0.25, 0, 0.25, 10}},
        {"order broken by set-X", {0, 1, 2, 3, 4, 5, 6}, 2, 5.5},
        {"first point moved to the end", {0, 1, 2, 3}, 0, 9},
    };
    // The probes fall on points, between them and beyond both ends.
    const double probes[] = {-1e9, -4,    -3.5, -1, -0.5, 0, 0.1, 0.25, 1,  1.5, 2,  2.5,
                             3,    3.999, 4,    5,  5.5,  6, 7,   9,    10, 11,  1e9};
    for (const Case& c : cases) {
        kp::LineSeries series;
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            series.addXY(c.xs[i], 100 + double(i));
        if (c.brokenIndex >= 0)
            series.setX(c.brokenIndex, c.brokenValue);
        for (const double x : probes)
            EXPECT_EQ(ValueAtX(series, x), linearValueAtX(series, x)) << c.name << " at " << x;
    }
}

TEST(ReadLabelValue, GroupSeparatorsAreIgnoredOtherTextFails)
{
    // The default settings already use the English separators; only the German ones need setting.
    kp::FormatSettings en;
    kp::FormatSettings de;
    de.decimalSeparator = QLatin1Char(',');
    de.thousandSeparator = QLatin1Char('.');
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("12.346"), en), 12.346);
    // strToFloat refuses this same text; here the group separator is dropped before reading.
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("1,000"), en), 1000);
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("-1,234.5"), en), -1234.5);
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("1.234,5"), de), 1234.5);
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("12,346"), de), 12.346);
    try {
        kp::readLabelValue(QStringLiteral("07.03.24 00:00"), en);
        ADD_FAILURE() << "a date label read as a number";
    } catch (const kp::ConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'07.03.24 00:00' is not a valid floating point value"));
    }
}

TEST(ReadoutValueText, FixedFormOrNoDataNeverNan)
{
    struct Case
    {
        double value;
        kp::FormatSettings fs;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values are not grouped, so 1234.5 gives "1234.50". NaN of either sign must give the words,
    // without a minus.
    const Case cases[] = {
        {4, kptest::englishFormat(), "4.00"},       {4, kptest::germanFormat(), "4,00"},
        {-0.666, kptest::englishFormat(), "-0.67"}, {1234.5, kptest::englishFormat(), "1234.50"},
        {nan, kptest::englishFormat(), "no data"},  {-nan, kptest::germanFormat(), "no data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kp::readoutValueText(c.value, c.fs), QLatin1String(c.text)) << c.text;
}

TEST(HitColorText, DropsTheFirstTwoCharacters)
{
    EXPECT_EQ(kp::hitColorText(clLime), QStringLiteral("Lime"));
    EXPECT_EQ(kp::hitColorText(clYellow), QStringLiteral("Yellow"));
    // A colour without a name shows the cut plainly: seven characters remain of nine, so a leading
    // digit is lost too.
    EXPECT_EQ(kp::hitColorText(0x00123456), QStringLiteral("0123456"));
}

} // namespace
