// A file fetched by the first of several ways that works: each way (FTP, HTTPS, ...) is tried in
// order, each into a fresh checked sink, until one brings a file that passes the sink's rules.
// Blocks until it ends; run it off the window thread. Every way tried leaves its reason, so what
// the user is told needs no field per way.
#pragma once

#include "transfer/canceltoken.h"
#include "transfer/checkedsink.h"

#include <QString>
#include <functional>
#include <vector>

namespace kp {

// One way to fetch the file: fills the open sink, or gives the reason it failed (empty: it
// brought the whole file; the chain then commits the sink, whose check may still refuse it).
struct FetchWay
{
    QString name; // "FTP", "HTTPS": how the notice names the way
    std::function<QString(CheckedSink& sink, const CancelToken* cancel)> fetch;
};

// What became of one way.
struct FetchAttempt
{
    QString way;
    QString reason; // empty when this way brought the file
};

struct FetchOutcome
{
    std::vector<FetchAttempt> attempts; // the ways tried, in order; the last one is the one that worked, if any
    bool ok() const { return !attempts.empty() && attempts.back().reason.isEmpty(); }
    // The way that brought the file; nullptr when none did.
    const FetchAttempt* success() const { return ok() ? &attempts.back() : nullptr; }
};

// Tries `ways` in order into `target` under `rules`. Stops at the first way that works, or when
// `cancel` is set (the ways left are not tried).
FetchOutcome runFetchChain(const std::vector<FetchWay>& ways, const QString& target, const SinkRules& rules,
                           const CancelToken* cancel = nullptr);

} // namespace kp
