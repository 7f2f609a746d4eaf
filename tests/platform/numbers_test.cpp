/*
 * Checks number conversion in both directions: doubles written as axis labels or with two fixed
 * decimals, and text read back as a double or a 32-bit integer. Tables of cases run under English
 * and German settings, so one expected string pins rounding, grouping and separators together. The
 * two readers refuse input differently: strToFloat throws ConvertError, while tryReadInt32 gives
 * an empty optional. The tests share no state.
 */
#include "platform/failure.h"
#include "platform/numbers.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

using kp::FormatSettings;

namespace {

FormatSettings english()
{
    return kptest::englishFormat();
}

FormatSettings german()
{
    return kptest::germanFormat();
}

struct FormatCase
{
    double value;
    const char* english;
    const char* german;
};

TEST(Numbers, AxisLabelPatternInTwoLocales)
{
    // Labels keep at most three decimals and drop trailing zeros. Grouping follows rounding:
    // 999.9996 becomes 1000 and only then gains its separator. A negative value that rounds to
    // zero loses its sign, so -0.0004 gives "0".
    const FormatCase cases[] = {
        {12.3456, "12.346", "12,346"},
        {240, "240", "240"},
        {1234.5, "1,234.5", "1.234,5"},
        {-2.5, "-2.5", "-2,5"},
        {0, "0", "0"},
        {0.0004, "0", "0"},
        {-0.0004, "0", "0"},
        {1000, "1,000", "1.000"},
        {-1234567.891, "-1,234,567.891", "-1.234.567,891"},
        {999.9996, "1,000", "1.000"},
        {0.1, "0.1", "0,1"},
        {100.05, "100.05", "100,05"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(kp::formatAxisValue(c.value, english()), QLatin1String(c.english)) << c.value;
        EXPECT_EQ(kp::formatAxisValue(c.value, german()), QLatin1String(c.german)) << c.value;
    }
    FormatSettings noGroups;
    // A null QChar switches grouping off.
    noGroups.thousandSeparator = QChar();
    EXPECT_EQ(kp::formatAxisValue(1234567, noGroups), QStringLiteral("1234567"));
}

TEST(Numbers, FixedTwoDecimalsWithoutGrouping)
{
    // Both decimals stay even when zero, and 1234.5 gets no group separator although both settings
    // have one. Here too -0.001 must not come out as "-0.00".
    const FormatCase cases[] = {{12.346, "12.35", "12,35"},
                                {4, "4.00", "4,00"},
                                {0, "0.00", "0,00"},
                                {-3.456, "-3.46", "-3,46"},
                                {1234.5, "1234.50", "1234,50"},
                                {3.4641016, "3.46", "3,46"},
                                {-0.001, "0.00", "0,00"}};
    for (const FormatCase& c : cases) {
        EXPECT_EQ(kp::formatFixed(c.value, english()), QLatin1String(c.english)) << c.value;
        EXPECT_EQ(kp::formatFixed(c.value, german()), QLatin1String(c.german)) << c.value;
    }
}

TEST(Numbers, DecimalReaderAcceptsPlainNumbersOnly)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // Blanks are accepted around a number but not inside it. A digit on one side of the point is
    // enough, so ".5" and "7." read while "." fails. "1,000" fails because this reader does not
    // take group separators.
    const Case cases[] = {
        {"12.346", true, 12.346}, {"  -2.5 ", true, -2.5}, {"+3", true, 3},   {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},  {".5", true, 0.5},       {"7.", true, 7},   {"1,000", false, 0},
        {"", false, 0},           {"-", false, 0},         {"1e", false, 0},  {"abc", false, 0},
        {"1 2", false, 0},        {".", false, 0},         {"nan", false, 0}, {"12,5", false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(kp::strToFloat(text, english()), c.value) << c.text;
        } else {
            // Caught by hand rather than with EXPECT_THROW, because the message must also quote
            // the refused text.
            try {
                kp::strToFloat(text, english());
                ADD_FAILURE() << "accepted '" << c.text << "'";
            } catch (const kp::ConvertError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
            }
        }
    }
    // A decimal comma locale reads the comma and refuses the point.
    EXPECT_DOUBLE_EQ(kp::strToFloat(QStringLiteral("12,346"), german()), 12.346);
    // The point is the German group separator; skipping it would silently turn this text into
    // 12346.
    EXPECT_THROW(kp::strToFloat(QStringLiteral("12.346"), german()), kp::ConvertError);
}

TEST(Numbers, WholeNumberReaderKeepsTo32Bits)
{
    struct Case
    {
        const char* text;
        // Empty means refused, which keeps a failure distinct from a valid 0.
        std::optional<std::int32_t> value;
    };
    // Both ends of the range are read and the next number beyond each is refused, not wrapped. The
    // row of twenty nines would overflow 64 bits as well. Unlike strToFloat, this reader refuses a
    // leading blank.
    const Case cases[] = {{"0", 0},
                          {"-7", -7},
                          {"+7", 7},
                          {"2147483647", 2147483647},
                          {"-2147483648", INT32_MIN},
                          {"2147483648", std::nullopt},
                          {"-2147483649", std::nullopt},
                          {"", std::nullopt},
                          {"-", std::nullopt},
                          {"1.0", std::nullopt},
                          {" 1", std::nullopt},
                          {"0x10", std::nullopt},
                          {"99999999999999999999", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(kp::tryReadInt32(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(FormatSettings, ReadFromALocale)
{
    // The locale is named explicitly, so the result does not depend on the machine's own settings.
    const FormatSettings de = FormatSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(de.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(de.timeSeparator, QLatin1Char(':'));
    const FormatSettings us = FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(us.thousandSeparator, QLatin1Char(','));
}

} // namespace
