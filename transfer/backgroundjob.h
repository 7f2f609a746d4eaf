// One job at a time off the window thread: a worker thread the BackgroundJob owns runs the job,
// and when it has ended, `done` gets the job's result on the thread the BackgroundJob lives on
// (through its event loop). The result's type is the job's own: the report's download gives a
// FetchOutcome, the history's jobs give theirs. cancel() sets the job's cancel token (a job looks
// at it between its bounded waits); wait() blocks until the worker has ended. Destroying a
// BackgroundJob cancels and waits, and then nothing is delivered.
#pragma once

#include "transfer/canceltoken.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kp {

class BackgroundJob : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;

    // Starts `job` (callable with a const CancelToken*, returning its result) on a new worker
    // thread; `done` (callable with the result) runs here once the worker has ended, also after a
    // cancel (cancelRequested() then says so). False, and nothing started, while a job is there
    // (see hasJob).
    template <class Job, class Done> bool start(Job job, Done done)
    {
        using Result = std::invoke_result_t<Job&, const CancelToken*>;
        auto result = std::make_shared<std::optional<Result>>();
        return startErased([job = std::move(job), result](const CancelToken* cancel) mutable { result->emplace(job(cancel)); },
                           [done = std::move(done), result]() mutable { done(std::move(**result)); });
    }

    void cancel();
    // Whether cancel() was called for the running job (or, inside `done`, for the job that ended).
    bool cancelRequested() const;
    // Blocks until the worker has ended (at once when none runs).
    void wait();
    // Whether the worker thread runs.
    bool isRunning() const;
    // Whether a job was started whose `done` has not run yet (its worker may have ended).
    bool hasJob() const { return bool(deliver_); }

private:
    bool startErased(std::function<void(const CancelToken*)> run, std::function<void()> deliver);
    void workerEnded();

    std::unique_ptr<QThread> worker_;
    std::unique_ptr<CancelToken> cancel_;
    std::function<void()> deliver_; // hands the result on; runs here after the worker ended
};

} // namespace kp
