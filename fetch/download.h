// The report's download off the window thread: a BackgroundJob (transfer/backgroundjob.h) whose job
// is a fetch chain, say, and whose outcome comes through `finished`, delivered on the thread the
// Download lives on. cancel() asks the job to stop (it ends within about kCancelCheckInterval);
// wait() blocks until the worker has ended. A cancelled download reports nothing. Destroying a
// Download cancels and waits.
#pragma once

#include "fetch/fetchchain.h"
#include "transfer/backgroundjob.h"

#include <functional>

namespace kp {

class Download : public BackgroundJob
{
    Q_OBJECT

public:
    // What the worker runs: it must look at the token between its bounded waits.
    using Job = std::function<FetchOutcome(const CancelToken* cancel)>;

    using BackgroundJob::BackgroundJob;

    // Starts `job`; false (and nothing started) while a download still runs.
    bool start(Job job);

signals:
    void finished(const kp::FetchOutcome& outcome);
};

} // namespace kp
