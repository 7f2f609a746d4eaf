/*
 * Pins down how WordAt cuts a line into words numbered from 1, first against a table of expected
 * results, then against kp::splitWords on a second set of lines.
 */
#include "viewer/wordat.h"

#include <gtest/gtest.h>

namespace {

struct WordCase
{
    const char* line;
    int n;
    const char* expected;
};

TEST(WordAt, PicksTheNthWordBetweenRunsOfBlanks)
{
    // Leading blanks end an empty first word, so in "  12  3 x" word 1 is empty and "12" is word
    // 2. A tab belongs to its word, and numbers with no word give the empty text.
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
        // Goes two numbers past the last word, where WordAt must give the empty text.
        for (int n = 1; n <= int(words.size()) + 2; ++n) {
            const QString viaSplit = n <= int(words.size()) ? words[n - 1].toString() : QString();
            EXPECT_EQ(WordAt(n, line), viaSplit) << "line '" << raw << "' word " << n;
        }
    }
}

} // namespace
