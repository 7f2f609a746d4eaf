#include "testing/scriptedftpserver.h"

namespace kptest {

namespace {

using namespace std::chrono_literals;

// Longest wait for the client's next move (a command, closing a connection).
constexpr auto kIdleWait = 5s;

// A script's reply as sent: CR LF after the text, the special replies as they are.
QByteArray line(const QByteArray& reply)
{
    return reply == kNoReply || reply == kCloseControl ? reply : reply + "\r\n";
}

FtpServerOptions options(const FtpScript& script, int sessions)
{
    FtpServerOptions o;
    o.greeting = line(script.greeting);
    o.replies.clear();
    for (auto it = script.replies.cbegin(); it != script.replies.cend(); ++it)
        o.replies.insert(it.key(), line(it.value()));
    o.finalReply = line(script.finalReply);
    o.dataOpen = script.dataOpen;
    o.strangers = script.stranger == Stranger::None ? 0 : 1;
    o.strangerTiming = StrangerTiming::OneByOneBeforeData;
    o.strangersOnly = script.stranger == Stranger::Only;
    o.strangerBytes = kStrangerBytes;
    o.payload = script.payload;
    o.dataEnd = script.stall ? DataEnd::HoldOpen : DataEnd::Close;
    o.sessions = sessions;
    o.idleWait = kIdleWait;
    return o;
}

} // namespace

ScriptedFtpServer::ScriptedFtpServer(FtpScript script, int sessions) : server_(options(script, sessions)) {}

QList<FtpSessionRecord> ScriptedFtpServer::finish()
{
    QList<FtpSessionRecord> records;
    for (const FtpTestRecord& r : server_.finish())
        records.append({r.commands, r.clientClosedControl, r.dataConnected, r.strangersClosedByClient > 0});
    return records;
}

} // namespace kptest
