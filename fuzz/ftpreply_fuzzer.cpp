// Fuzz target: any bytes from a server into the FTP reply reader. It must neither crash nor
// grow without bound; every reply it gives must be a well-formed RFC 959 reply within the
// bounds; and how the bytes are cut into reads must not change what it gives. The first input
// bytes choose the cuts, the rest is what the server sent.
#include "ftp/ftpreplyreader.h"

#include <QList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

// Longest piece handed to the reader in one call when the input is cut up.
constexpr size_t kMaxPiece = 97;
// Longest summary: its cut length plus "...".
constexpr qsizetype kMaxSummary = 203;

struct Outcome
{
    std::vector<kp::FtpReply> replies;
    bool failed = false;
    QString error;
};

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "ftp reply fuzzer: %s\n", what);
        std::abort();
    }
}

void takeReplies(kp::FtpReplyReader& reader, Outcome& outcome)
{
    while (reader.hasReply())
        outcome.replies.push_back(reader.takeReply());
}

bool startsWithCode(const QByteArray& line, int code)
{
    return line.size() >= 3 && line.left(3) == QByteArray::number(code);
}

void checkReply(const kp::FtpReply& reply)
{
    check(reply.code >= 100 && reply.code <= 599, "a reply code outside 100 to 599");
    check(!reply.lines.isEmpty(), "a reply without lines");
    check(startsWithCode(reply.lines.front(), reply.code), "the first line does not start with the code");
    const QByteArray& last = reply.lines.back();
    check(startsWithCode(last, reply.code) && (last.size() == 3 || last[3] == ' '),
          "the last line is not the code and a blank");
    qsizetype size = 0;
    for (const QByteArray& line : reply.lines) {
        check(line.size() <= kp::kMaxFtpReplyLineLength, "a line longer than the bound");
        check(!line.contains('\n'), "a line holds a line feed");
        size += line.size() + 2;
    }
    check(size <= kp::kMaxFtpReplySize, "a reply larger than the bound");
    const QString summary = reply.summary();
    check(summary.size() <= kMaxSummary, "a summary longer than its cut");
    for (const QChar c : summary)
        check(c.unicode() >= 0x20 && c.unicode() != 0x7f, "a control character in a summary");
}

bool sameReplies(const std::vector<kp::FtpReply>& a, const std::vector<kp::FtpReply>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].lines != b[i].lines)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const size_t seed = provider.ConsumeIntegral<uint16_t>();
    const std::vector<uint8_t> bytes = provider.ConsumeRemainingBytes<uint8_t>();
    const auto* chars = reinterpret_cast<const char*>(bytes.data());

    // All at once, as one read.
    Outcome whole;
    kp::FtpReplyReader wholeReader;
    wholeReader.feed(QByteArrayView(chars, qsizetype(bytes.size())));
    takeReplies(wholeReader, whole);
    whole.failed = wholeReader.failed();
    whole.error = wholeReader.error();

    // Cut into pieces of varying length, taking replies as they come, as a connection would.
    Outcome pieces;
    kp::FtpReplyReader pieceReader;
    size_t at = 0;
    size_t cut = seed;
    while (at < bytes.size()) {
        const size_t n = std::min(bytes.size() - at, cut % kMaxPiece + 1);
        const bool accepted = pieceReader.feed(QByteArrayView(chars + at, qsizetype(n)));
        check(accepted == !pieceReader.failed(), "feed's result disagrees with failed()");
        takeReplies(pieceReader, pieces);
        at += n;
        cut = cut * 31 + 7;
    }
    pieces.failed = pieceReader.failed();
    pieces.error = pieceReader.error();

    check(whole.failed == pieces.failed && whole.error == pieces.error,
          "the failure depends on how the bytes were cut");
    check(sameReplies(whole.replies, pieces.replies), "the replies depend on how the bytes were cut");
    check(whole.failed == !whole.error.isEmpty(), "failed() disagrees with error()");
    for (const kp::FtpReply& reply : whole.replies)
        checkReply(reply);
    // Once failed, the reader takes nothing more.
    if (whole.failed) {
        check(!wholeReader.feed("220 Ready\r\n") && !wholeReader.hasReply(),
              "the reader took bytes after failing");
    }
    return 0;
}
