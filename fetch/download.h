// A download that runs off the window thread: a worker thread the Download owns runs one job (a
// fetch chain, say) and reports its outcome through `finished`, delivered on the thread the
// Download lives on. cancel() asks the job to stop (it ends within about kCancelCheckInterval);
// wait() blocks until the worker has ended. A cancelled download reports nothing. Destroying a
// Download cancels and waits.
#pragma once

#include "fetch/canceltoken.h"
#include "fetch/fetchchain.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace kp {

class Download : public QObject
{
    Q_OBJECT

public:
    // What the worker runs: it must look at the token between its bounded waits.
    using Job = std::function<FetchOutcome(const CancelToken* cancel)>;

    explicit Download(QObject* parent = nullptr);
    ~Download() override;

    // Starts `job`; false (and nothing started) while a download still runs.
    bool start(Job job);
    void cancel();
    // Blocks until the worker has ended (at once when none runs).
    void wait();
    bool isRunning() const;

signals:
    void finished(const kp::FetchOutcome& outcome);

private:
    void workerEnded();

    std::unique_ptr<QThread> worker_;
    std::unique_ptr<CancelToken> cancel_;
    FetchOutcome outcome_; // written by the worker, read here after it ended
};

} // namespace kp
