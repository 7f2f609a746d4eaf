#include "transfer/backgroundjob.h"

namespace kp {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob()
{
    cancel();
    wait();
}

bool BackgroundJob::startErased(std::function<void(const CancelToken*)> run, std::function<void()> deliver)
{
    if (hasJob())
        return false;
    cancel_ = std::make_unique<CancelToken>();
    deliver_ = std::move(deliver);
    worker_.reset(QThread::create([run = std::move(run), cancel = cancel_.get()] { run(cancel); }));
    // Queued: the worker's end is handled here, on this object's thread, after the worker ran out.
    connect(worker_.get(), &QThread::finished, this, &BackgroundJob::workerEnded, Qt::QueuedConnection);
    worker_->start();
    return true;
}

void BackgroundJob::cancel()
{
    if (cancel_)
        cancel_->cancel();
}

bool BackgroundJob::cancelRequested() const
{
    return cancel_ && cancel_->isCancelled();
}

void BackgroundJob::wait()
{
    if (worker_)
        worker_->wait();
}

bool BackgroundJob::isRunning() const
{
    return worker_ && !worker_->isFinished();
}

void BackgroundJob::workerEnded()
{
    if (!worker_ || !worker_->isFinished())
        return;
    worker_->wait();
    worker_.reset();
    // Taken before it runs: `done` may start the next job. The token stays until then, so
    // cancelRequested() inside `done` tells about the job that ended.
    const std::function<void()> deliver = std::exchange(deliver_, {});
    if (deliver)
        deliver();
}

} // namespace kp
