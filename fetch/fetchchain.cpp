#include "fetch/fetchchain.h"

#include "platform/escapedtext.h"

namespace kp {

FetchOutcome runFetchChain(const std::vector<FetchWay>& ways, const QString& target, const SinkRules& rules,
                           const CancelToken* cancel)
{
    FetchOutcome outcome;
    for (const FetchWay& way : ways) {
        if (!outcome.attempts.empty() && isCancelled(cancel))
            break;
        CheckedSink sink(target, rules);
        QString reason = sink.open();
        if (reason.isEmpty())
            reason = way.fetch(sink, cancel);
        if (reason.isEmpty())
            reason = sink.commit();
        // A reason may carry the server's words (a reply, a reason phrase): shown escaped.
        outcome.attempts.push_back({way.name, escapedControls(reason)});
        if (reason.isEmpty())
            break;
    }
    return outcome;
}

} // namespace kp
