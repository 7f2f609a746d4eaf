/*
 * Checks the readout's helpers on plain values, with no window: the step lookup on a curve, the
 * reading of a label as a number and the text for a hit colour.
 */
#include "chart/lineseries.h"
#include "platform/failure.h"
#include "viewer/readout.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueAtX, StepLookupToTheRight)
{
    kp::LineSeries series;
    for (int i = 0; i <= 20; ++i)
        series.addValue(100 + i);
    struct Case
    {
        double x;
        double y;
    };
    // X 12.4 lies between points 12 and 13 and reads the right one, 113; left of the curve the
    // first point answers, and past the last X the result is 0.
    const Case cases[] = {{12.4, 113}, {12, 112}, {0, 100}, {-5, 100}, {20, 120}, {20.001, 0}, {1e9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ValueAtX(series, c.x), c.y) << c.x;
    kp::LineSeries empty;
    EXPECT_EQ(ValueAtX(empty, 0), 0);
}

TEST(ValueAtX, FirstMatchInIndexOrderEvenWhenOrderIsBroken)
{
    kp::LineSeries series;
    for (int i = 0; i < 5; ++i)
        series.addValue(i * 10);        // X 0..4, Y 0..40
    series.setX(1, 100);                // X 0, 100, 2, 3, 4
    // Point 2 has exactly X 2 and Y 20, yet the earlier index wins.
    EXPECT_EQ(ValueAtX(series, 2), 10); // point 1 (X 100) is the first with X >= 2
}

TEST(ReadLabelValue, GroupSeparatorsAreIgnoredOtherTextFails)
{
    kp::FormatSettings en;
    kp::FormatSettings de;
    de.decimalSeparator = QLatin1Char(',');
    de.thousandSeparator = QLatin1Char('.');
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("12.346"), en), 12.346);
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("1,000"), en), 1000);
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("-1,234.5"), en), -1234.5);
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("1.234,5"), de), 1234.5);
    // The same comma that groups digits under `en` is the decimal mark here, so the settings
    // passed decide the value.
    EXPECT_DOUBLE_EQ(kp::readLabelValue(QStringLiteral("12,346"), de), 12.346);
    try {
        kp::readLabelValue(QStringLiteral("07.03.24 00:00"), en);
        ADD_FAILURE() << "a date label read as a number";
    } catch (const kp::ConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'07.03.24 00:00' is not a valid floating point value"));
    }
}

TEST(HitColorText, DropsTheFirstTwoCharacters)
{
    EXPECT_EQ(kp::hitColorText(clLime), QStringLiteral("Lime"));
    EXPECT_EQ(kp::hitColorText(clYellow), QStringLiteral("Yellow"));
    // A colour without a name gets the same cut, which takes one of the eight hex digits too.
    EXPECT_EQ(kp::hitColorText(0x00123456), QStringLiteral("0123456"));
}

} // namespace
