#include "fetch/fetchchain.h"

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
        outcome.attempts.push_back({way.name, reason});
        if (reason.isEmpty())
            break;
    }
    return outcome;
}

} // namespace kp
