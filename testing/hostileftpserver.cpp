#include "testing/hostileftpserver.h"

namespace kptest {

namespace {

using namespace std::chrono_literals;

// Longest wait for the client's next move (a command, reading, closing a connection).
constexpr auto kIdleWait = 10s;
// Bytes written at a time by a fast endless reply.
constexpr qsizetype kStreamChunk = 64 * 1024;

// The greeting of the faults whose greeting never ends.
std::optional<EndlessReply> endlessGreeting(const HostileScript& script)
{
    switch (script.fault) {
    case Fault::EndlessReplyLine:
        return EndlessReply{"220 ", [](qint64) { return QByteArray(kStreamChunk, 'x'); }, 0ms};
    case Fault::DrippingReplyLine:
        return EndlessReply{"220 ", [](qint64) { return QByteArray("x"); }, script.drip};
    case Fault::EndlessMultiLineReply:
        return EndlessReply{"220-Welcome\r\n",
                            [](qint64) { return QByteArray("220-and more\r\n").repeated(1000); }, 0ms};
    case Fault::DrippingMultiLineReply:
        return EndlessReply{"220-Welcome\r\n",
                            [](qint64 i) { return "220-line " + QByteArray::number(i) + "\r\n"; },
                            script.drip};
    default:
        return std::nullopt;
    }
}

FtpServerOptions options(const HostileScript& script)
{
    // The script's garbage in place of the reply to `what`, or the ordinary reply.
    const auto replyTo = [&script](const QByteArray& what, const QByteArray& normal) {
        return script.fault == Fault::Garbage && script.garbageAt == what ? script.garbage : normal;
    };
    FtpServerOptions o;
    o.greeting = replyTo(kGreeting, "220 Hostile server ready\r\n");
    o.endlessGreeting = endlessGreeting(script);
    for (auto it = o.replies.begin(); it != o.replies.end(); ++it)
        it.value() = replyTo(it.key(), it.value());
    o.finalReply = replyTo(kFinalReply, o.finalReply);
    o.dataOpen = DataOpen::AfterRetrReply;
    if (script.fault == Fault::StrangersFirst) {
        o.strangers = script.strangers;
        o.strangerTiming = StrangerTiming::AllAfterPortReply;
        o.strangerBytes = kStrangerGreeting;
    }
    o.payload = script.payload;
    switch (script.fault) {
    case Fault::ControlClosedMidTransfer:
        o.halfPayload = true;
        o.dataEnd = script.closeDataToo ? DataEnd::CloseBoth : DataEnd::CloseControl;
        break;
    case Fault::DataStalledMidTransfer:
        o.halfPayload = true;
        o.dataEnd = DataEnd::HoldOpen;
        o.finalReply = kNoReply; // the client closes the control connection next
        break;
    case Fault::TricklingData:
        o.trickle = script.drip;
        break;
    default:
        break;
    }
    o.idleWait = kIdleWait;
    return o;
}

} // namespace

HostileFtpServer::HostileFtpServer(HostileScript script) : server_(options(script)) {}

HostileRecord HostileFtpServer::finish()
{
    const QList<FtpTestRecord> records = server_.finish();
    if (records.isEmpty())
        return {};
    const FtpTestRecord& r = records.front();
    return {r.commands,     r.streamed, r.clientClosedControl, r.clientClosedData, r.strangersClosedByClient,
            r.dataConnected};
}

} // namespace kptest
