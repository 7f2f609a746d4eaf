// Text from outside as messages show it: every control, formatting and separator character
// escaped, everything else as it was, and a text escaped once unchanged by a second escape.
#include "platform/escapedtext.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct EscapeCase
{
    const char* name;
    QString text;
    QString escaped; // line ends escaped
    QString kept;    // line ends kept
};

void PrintTo(const EscapeCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds text from UTF-16 units given as numbers, for characters that are invisible in source or,
// like lone surrogates, cannot be written in a literal. The QString copies the units, so the list
// may end with the call.
QString fromUtf16(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

const EscapeCase kCases[] = {
    {"PlainTextUnchanged", QStringLiteral("Kp 5- at 14.12.26 09:00 UTC; <b> & \"x\" \\x1b"),
     QStringLiteral("Kp 5- at 14.12.26 09:00 UTC; <b> & \"x\" \\x1b"),
     QStringLiteral("Kp 5- at 14.12.26 09:00 UTC; <b> & \"x\" \\x1b")},
    {"TerminalTitleAndClear", QStringLiteral("\x1b]0;owned\x07\x1b[2J"),
     QStringLiteral("\\x1b]0;owned\\x07\\x1b[2J"), QStringLiteral("\\x1b]0;owned\\x07\\x1b[2J")},
    {"NulTabDelete", QString::fromLatin1("a\0b\tc\x7f", 6), QStringLiteral("a\\x00b\\x09c\\x7f"),
     QStringLiteral("a\\x00b\\x09c\\x7f")},
    {"OneByteControlsOfLatin1", fromUtf16({0x9b, u'2', u'J', 0x85, 0x80, 0x9f}),
     QStringLiteral("\\x9b2J\\x85\\x80\\x9f"), QStringLiteral("\\x9b2J\\x85\\x80\\x9f")},
    {"LineEnds", QStringLiteral("one\r\ntwo\nthree"), QStringLiteral("one\\x0d\\x0atwo\\x0athree"),
     QStringLiteral("one\\x0d\ntwo\nthree")},
    {"DirectionOverridesAndZeroWidth", fromUtf16({u'a', 0x202e, u'b', 0x2066, 0x200b, 0xfeff}),
     QStringLiteral("a\\u202eb\\u2066\\u200b\\ufeff"), QStringLiteral("a\\u202eb\\u2066\\u200b\\ufeff")},
    {"LineAndParagraphSeparators", fromUtf16({0x2028, u'x', 0x2029}), QStringLiteral("\\u2028x\\u2029"),
     QStringLiteral("\\u2028x\\u2029")},
    {"PrintableBeyondLatin1Kept", QStringLiteral("Kp 5− • ñ € ✓ 😀"), QStringLiteral("Kp 5− • ñ € ✓ 😀"),
     QStringLiteral("Kp 5− • ñ € ✓ 😀")},
    {"FormattingCharacterBeyondTheBasicPlane", fromUtf16({0xdb40, 0xdc01, u'x'}),
     QStringLiteral("\\U000e0001x"), QStringLiteral("\\U000e0001x")},
    {"LoneSurrogates", fromUtf16({u'a', 0xd800, u'b', 0xdc00}), QStringLiteral("a\\ud800b\\udc00"),
     QStringLiteral("a\\ud800b\\udc00")},
    {"Empty", QString(), QString(), QString()},
};

class EscapedControls : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(EscapedControls, ShowsEveryControlEscapedAndNothingElseChanged)
{
    const EscapeCase& c = GetParam();
    EXPECT_EQ(kp::escapedControls(c.text), c.escaped);
    // Kept spares only the line feed; a carriage return is escaped in both modes, so "\r\n"
    // becomes "\\x0d" and a real line feed.
    EXPECT_EQ(kp::escapedControls(c.text, kp::LineBreaks::Kept), c.kept);
    // Escaping again changes nothing.
    EXPECT_EQ(kp::escapedControls(c.escaped), c.escaped);
    // This holds because a backslash is not escaped itself: "\\x1b" in the input stays as it is.
    EXPECT_EQ(kp::escapedControls(c.kept, kp::LineBreaks::Kept), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapedControls, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A message's share of outside text: never longer than meant, whatever the escapes add, and never
// cut inside an escape or between the halves of a character beyond the basic plane.
struct ShownCase
{
    const char* name;
    QString text;
    // Counts characters after escaping, without the three dots.
    qsizetype maxLength;
    // True when the text was already cut before the call; the dots then appear even if all of it
    // fits.
    bool more;
    QString shown;
};

// Four escape characters would take 16 places; with a limit of 10, two escapes fill 8 and a third
// would need 12, so the text stops at 8 and the dots follow. The emoji takes two UTF-16 units, so
// after "ab" it would need 4 places where 3 are allowed, and it is dropped whole.
const ShownCase kShownCases[] = {
    {"FitsWhole", QStringLiteral("Kp 5-"), 5, false, QStringLiteral("Kp 5-")},
    {"CutPlainText", QStringLiteral("abcdefgh"), 5, false, QStringLiteral("abcde...")},
    {"MoreCutBeforeIsMarked", QStringLiteral("abc"), 5, true, QStringLiteral("abc...")},
    {"EscapesCountTowardsTheLength", QStringLiteral("\x1b\x1b\x1b\x1b"), 10, false,
     QStringLiteral("\\x1b\\x1b...")},
    {"NoHalfEscape", QStringLiteral("ab\x1b"), 5, false, QStringLiteral("ab...")},
    {"NoHalfCharacterBeyondTheBasicPlane", QStringLiteral("ab😀"), 3, false, QStringLiteral("ab...")},
    {"Empty", QString(), 4, false, QString()},
};

class EscapedShown : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(EscapedShown, StaysWithinItsLengthAndMarksWhatWasLeftOut)
{
    const ShownCase& c = GetParam();
    const QString shown = kp::escapedShown(c.text, c.maxLength, c.more);
    EXPECT_EQ(shown, c.shown);
    // The 3 is for the dots, which come on top of maxLength.
    EXPECT_LE(shown.size(), c.maxLength + 3);
}

// The function turns each case name into part of the test name, so names must be unique within the
// table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EscapedShown, ::testing::ValuesIn(kShownCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
