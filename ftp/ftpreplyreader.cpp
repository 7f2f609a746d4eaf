#include "ftp/ftpreplyreader.h"

#include "transfer/printabletext.h"

namespace kp {

namespace {

// How much of a malformed line a reason shows.
constexpr qsizetype kShownLineLength = 40;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The reply code a line starts with (first digit 1 to 5, RFC 959 4.2), or 0.
int codeOf(const QByteArray& line)
{
    if (line.size() < 3 || line[0] < '1' || line[0] > '5' || !isDigit(line[1]) || !isDigit(line[2]))
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// True when the line is a reply's last line: the code, then a blank or nothing.
bool endsReply(const QByteArray& line)
{
    return line.size() == 3 || line[3] == ' ';
}

} // namespace

bool FtpReplyReader::feed(QByteArrayView bytes)
{
    if (failed())
        return false;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        // A CR that turns out to end the line is counted too; the bound leaves room for it.
        if (partialLine_.size() + piece.size() > kMaxFtpReplyLineLength + 1)
            return fail(QStringLiteral("a reply line is longer than %1 bytes").arg(kMaxFtpReplyLineLength));
        partialLine_.append(piece);
        if (end < 0)
            return true;
        bytes = bytes.sliced(end + 1);
        QByteArray line = std::exchange(partialLine_, {});
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxFtpReplyLineLength)
            return fail(QStringLiteral("a reply line is longer than %1 bytes").arg(kMaxFtpReplyLineLength));
        if (!takeLine(line))
            return false;
    }
    return true;
}

FtpReply FtpReplyReader::takeReply()
{
    FtpReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

bool FtpReplyReader::takeLine(const QByteArray& line)
{
    if (current_.code == 0) {
        const int code = codeOf(line);
        if (code == 0 || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
            return fail(
                QStringLiteral("not an FTP reply: \"%1\"").arg(printableText(line, kShownLineLength)));
        current_.code = code;
        currentSize_ = 0;
    }
    currentSize_ += line.size() + 2;
    if (currentSize_ > kMaxFtpReplySize)
        return fail(QStringLiteral("a multi-line reply is longer than %1 bytes").arg(kMaxFtpReplySize));
    current_.lines.append(line);
    // The last line repeats the first line's code followed by a blank (or nothing); any other
    // line, even one starting with other digits, is inside the reply.
    if (codeOf(line) == current_.code && endsReply(line))
        replies_.push_back(std::exchange(current_, {}));
    return true;
}

bool FtpReplyReader::fail(QString error)
{
    error_ = std::move(error);
    partialLine_.clear();
    current_ = {};
    return false;
}

} // namespace kp
