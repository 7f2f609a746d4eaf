/*
 * Checks how a line of text is cut into words and fields. WordAt is first held to a table of its
 * own and then serves as the measure for splitWords, which must give the same words for the same
 * numbers. splitFields goes further and also cuts values that run together without a blank; it is
 * tested on short lines and on whole day lines. Its fields are views, so the line has to outlive
 * them.
 */
#include "report/wordat.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct WordCase
{
    const char* line;
    // Counted from 1; zero, negative numbers and numbers past the last word give an empty string.
    int n;
    const char* expected;
};

TEST(WordAt, PicksTheNthWordBetweenRunsOfBlanks)
{
    // Blanks at the start leave an empty first word, so "12" in "  12  3 x" is word 2. Only spaces
    // separate: a tab stays inside its word. The last row asks for the largest int, which must end
    // in an empty result like any other number past the end.
    const WordCase cases[] = {
        {"  12  3 x", 1, ""},    {"  12  3 x", 2, "12"}, {"  12  3 x", 3, "3"}, {"  12  3 x", 4, "x"},
        {"  12  3 x", 5, ""},    {"  12  3 x", 0, ""},   {"  12  3 x", -1, ""}, {"a b", 1, "a"},
        {"a b", 2, "b"},         {"a   b   ", 2, "b"},   {"a   b   ", 3, ""},   {"", 1, ""},
        {"    ", 1, ""},         {"    ", 2, ""},        {"a\tb c", 1, "a\tb"}, {"a\tb c", 2, "c"},
        {"2024 03 07", 3, "07"}, {"word", 1, "word"},    {" lead", 1, ""},      {" lead", 2, "lead"},
        {"x", 2147483647, ""},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(WordAt(c.n, QString::fromLatin1(c.line)), QString::fromLatin1(c.expected))
            << "line '" << c.line << "' word " << c.n;
    }
}

TEST(WordAt, SplitWordsAgreesWithWordAtForEveryNumber)
{
    const char* lines[] = {"",     " ",       "   ",     "a",          " a",
                           "a ",   "  a  b ", "a\tb  c", "x  y z   w", "2023 10 08    -1 -1-1-1     7  1 2",
                           "\t\t", "a  \t  b"};
    for (const char* raw : lines) {
        const QString line = QString::fromLatin1(raw);
        const auto words = kp::splitWords(line);
        // Goes two numbers past the last word, where WordAt must give an empty string; the empty
        // line is thus still asked for words 1 and 2.
        for (int n = 1; n <= int(words.size()) + 2; ++n) {
            const QString viaSplit = n <= int(words.size()) ? words[n - 1].toString() : QString();
            EXPECT_EQ(WordAt(n, line), viaSplit) << "line '" << raw << "' word " << n;
        }
    }
}

struct FieldCase
{
    const char* line;
    QStringList fields;
};

TEST(SplitFields, CutsWordsBeforeEveryMinusAfterADigit)
{
    // In "0.67-1.00" the minus follows the 7 and starts a field, while in "a-1" it follows a
    // letter and does not. Leading blanks give an empty first field, yet a line of blanks alone
    // gives none.
    const FieldCase cases[] = {
        {"2-1-1", {"2", "-1", "-1"}},
        {"-1-1-1", {"-1", "-1", "-1"}}, // a leading "-" follows no digit
        {"  -1 -1-1", {"", "-1", "-1", "-1"}},
        {"0.67-1.00 -1.00", {"0.67", "-1.00", "-1.00"}},
        {"1--1", {"1", "--1"}}, // the second "-" follows a "-"
        {"a-1 x-", {"a-1", "x-"}},
        {"7-", {"7", "-"}},
        {"2024 05 05    -1  2 2 1 2 2-1-1-1", {"2024", "05", "05", "-1", "2", "2", "1", "2", "2", "-1", "-1", "-1"}},
        {"", {}},
        {"   ", {}},
    };
    for (const FieldCase& c : cases) {
        const QString line = QString::fromLatin1(c.line); // the fields are views into it
        QStringList fields;
        for (const QStringView field : kp::splitFields(line))
            fields << field.toString();
        EXPECT_EQ(fields, c.fields) << "line '" << c.line << "'";
    }
}

// Both layouts of a day give 30 fields, whatever runs together.
TEST(SplitFields, DayLinesOfBothLayoutsHaveThirtyFields)
{
    // Three for the date and three groups of nine, one value and eight more: 3 + 3 * 9 = 30. In
    // the third line "7-1" has to count as two.
    const char* lines[] = {
        "2024 05 03    -1 -1-1-1-1-1-1-1-1    12  2 3 3 4 3 2 1 1    11   2.33  3.00  3.00  3.67  2.67  1.33  1.33  1.67",
        "2024 05 05    -1  2 2 1 2 2-1-1-1    -1  1 2 3 4 4-1-1-1     9   2.33  2.67  2.33  2.67  2.33 -1.00 -1.00 -1.00",
        "2021 06 21    33  1 6 1 3 6 4 2 4    26  5 3 2 3 1 3 4 0    24  7 1 7-1 0 6 4 0",
        "2021 06 07    -1 -1-1-1-1-1-1-1-1    -1 -1-1-1-1-1-1-1-1    -1 -1-1-1-1-1-1-1-1",
    };
    // The temporary QString lives until the end of this statement, long enough for size(); fields
    // kept any longer would point into freed text.
    for (const char* line : lines)
        EXPECT_EQ(kp::splitFields(QString::fromLatin1(line)).size(), 30u) << line;
}

} // namespace
