// The reply reader: RFC 959 4.2 single- and multi-line replies, replies split across reads or
// sharing one, malformed lines, and the bounds on line length and reply size.
#include "ftp/ftpreplyreader.h"
#include "tests/ftp/qtprinters.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ExpectedReply
{
    int code;
    QList<QByteArray> lines;
};

// Both parameterised tests run each case, one feeding the input whole and one a byte at a time, so
// the expected results must not depend on how the bytes are split.
struct ReaderCase
{
    const char* name;
    QByteArray input;
    std::vector<ExpectedReply> replies; // complete replies expected, in order
    QString error;                      // expected failure; empty: none
};

QByteArray repeated(char c, qsizetype n)
{
    return QByteArray(n, c);
}

// A multi-line reply whose lines (line ends included) add up to more than the size bound.
QByteArray oversizedReply()
{
    QByteArray bytes = "220-Welcome\r\n";
    // Each added line is 1002 bytes with its end, well under the line bound, so only the reply
    // bound can be broken. With a bound of 65536, the 13-byte opening and 65 lines make 65143
    // bytes, and the 66th line takes it to 66145.
    while (bytes.size() <= kp::kMaxFtpReplySize)
        bytes += repeated('x', 1000) + "\r\n";
    return bytes + "220 End\r\n";
}

// The four bytes of "220 " plus the filler make exactly kMaxFtpReplyLineLength; the line end is
// not counted. It must stay above kCases, which uses it while being initialised: objects in one
// file are initialised in order of definition.
const QByteArray kLongestLine = "220 " + repeated('x', kp::kMaxFtpReplyLineLength - 4);

// In MultiLineEndsOnlyWithItsOwnCode, "230-" opens the reply; "231 " has another code, "230-" goes
// on, and "230x" has neither a blank nor the line end after the code. Only "230 End" closes it, so
// "220 Next" is a second reply.
const std::vector<ReaderCase> kCases = {
    {"SingleLine", "220 Service ready\r\n", {{220, {"220 Service ready"}}}, {}},
    {"CodeAlone", "200\r\n", {{200, {"200"}}}, {}},
    {"BareLineFeed", "230 Logged in\n", {{230, {"230 Logged in"}}}, {}},
    {"IncompleteLineWaits", "220 Service rea", {}, {}},
    {"MultiLineFromTheRfc",
     "123-First line\r\nSecond line\r\n  234 A line beginning with numbers\r\n123 The last line\r\n",
     {{123, {"123-First line", "Second line", "  234 A line beginning with numbers", "123 The last line"}}},
     {}},
    {"MultiLineEndsOnlyWithItsOwnCode",
     "230-Welcome\r\n231 Not the end\r\n230-Still not\r\n230x\r\n230 End\r\n220 Next\r\n",
     {{230, {"230-Welcome", "231 Not the end", "230-Still not", "230x", "230 End"}}, {220, {"220 Next"}}},
     {}},
    {"MultiLineEndingInCodeAlone",
     "211-Features\r\n MDTM\r\n211\r\n",
     {{211, {"211-Features", " MDTM", "211"}}},
     {}},
    {"TwoRepliesInOneRead", "150 Opening\r\n226 Done\r\n", {{150, {"150 Opening"}}, {226, {"226 Done"}}}, {}},
    {"OpenMultiLineWaits", "220-Welcome\r\n220-More\r\n", {}, {}},
    {"NoCode", "hello\r\n", {}, "not an FTP reply: \"hello\""},
    {"FirstDigitOutOfRange", "600 Odd\r\n", {}, "not an FTP reply: \"600 Odd\""},
    {"TwoDigits", "22 Short\r\n", {}, "not an FTP reply: \"22 Short\""},
    {"NoSeparatorAfterCode", "220x\r\n", {}, "not an FTP reply: \"220x\""},
    {"EmptyLine", "\r\n", {}, "not an FTP reply: \"\""},
    {"ControlCharactersShownSafely", "\x1b[2J\r\n", {}, "not an FTP reply: \"\\x1b[2J\""},
    {"LongestLineAccepted", kLongestLine + "\r\n", {{220, {kLongestLine}}}, {}},
    {"LineOneByteTooLong", kLongestLine + "x\r\n", {}, "a reply line is longer than 4096 bytes"},
    {"EndlessLineFailsBeforeItsEnd",
     "220 " + repeated('x', 100000),
     {},
     "a reply line is longer than 4096 bytes"},
    {"ReplyTooLarge", oversizedReply(), {}, "a multi-line reply is longer than 65536 bytes"},
    {"RepliesBeforeAFailureAreKept",
     "220 Ready\r\nbad\r\n",
     {{220, {"220 Ready"}}},
     "not an FTP reply: \"bad\""},
};

// GoogleTest finds this through the namespace of ReaderCase and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* out)
{
    *out << c.name;
}

class FtpReplyReaderTest : public ::testing::TestWithParam<ReaderCase>
{
};

void expectReplies(kp::FtpReplyReader& reader, const ReaderCase& c)
{
    for (const ExpectedReply& expected : c.replies) {
        // ASSERT_TRUE leaves this function on failure, so takeReply is not called without a reply.
        ASSERT_TRUE(reader.hasReply());
        const kp::FtpReply reply = reader.takeReply();
        EXPECT_EQ(reply.code, expected.code);
        EXPECT_EQ(reply.lines, expected.lines);
    }
    // Exactly the listed replies must come out, even when the input fails later: replies completed
    // before a bad line can still be taken.
    EXPECT_FALSE(reader.hasReply());
    EXPECT_EQ(reader.failed(), !c.error.isEmpty());
    EXPECT_EQ(reader.error(), c.error);
}

TEST_P(FtpReplyReaderTest, WholeInputAtOnce)
{
    const ReaderCase& c = GetParam();
    kp::FtpReplyReader reader;
    EXPECT_EQ(reader.feed(c.input), c.error.isEmpty());
    expectReplies(reader, c);
}

TEST_P(FtpReplyReaderTest, InputByteByByte)
{
    const ReaderCase& c = GetParam();
    kp::FtpReplyReader reader;
    bool accepted = true;
    // feed stands left of && so that it runs for every byte; the other way round, the first
    // refusal would end the feeding. The view points at the loop variable, so the reader must copy
    // whatever it keeps.
    for (char byte : c.input)
        accepted = reader.feed(QByteArrayView(&byte, 1)) && accepted;
    EXPECT_EQ(accepted, c.error.isEmpty());
    expectReplies(reader, c);
}

INSTANTIATE_TEST_SUITE_P(Replies, FtpReplyReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FtpReplyReader, IgnoresEverythingAfterAFailure)
{
    kp::FtpReplyReader reader;
    EXPECT_FALSE(reader.feed("bad\r\n"));
    // A well-formed reply is refused too once the reader has failed, and the error stays that of
    // the first bad line.
    EXPECT_FALSE(reader.feed("220 Ready\r\n"));
    EXPECT_FALSE(reader.hasReply());
    EXPECT_EQ(reader.error(), "not an FTP reply: \"bad\"");
}

TEST(FtpReply, SummaryJoinsLinesAndStaysShortAndPrintable)
{
    const kp::FtpReply multi{550, {"550-No such directory", "550 Try again\x07"}};
    EXPECT_EQ(multi.summary(), "550-No such directory 550 Try again\\x07");

    // The summary keeps 200 characters, here "220 " and 196 of the 1000 x's, and the three dots
    // come on top of that.
    const kp::FtpReply huge{220, {"220 " + repeated('x', 1000)}};
    EXPECT_EQ(huge.summary(), "220 " + QString(196, 'x') + "...");
}

} // namespace
