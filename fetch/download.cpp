#include "fetch/download.h"

#include <utility>

namespace kp {

Download::Download(QObject* parent) : QObject(parent) {}

Download::~Download()
{
    cancel();
    wait();
}

bool Download::start(Job job)
{
    if (isRunning())
        return false;
    wait(); // a worker that ended but whose end was not yet handled
    cancel_ = std::make_unique<CancelToken>();
    outcome_ = {};
    worker_.reset(QThread::create(
        [this, job = std::move(job), cancel = cancel_.get()] { outcome_ = job(cancel); }));
    // Queued: the worker's end is handled here, on this object's thread, after the worker ran out.
    connect(worker_.get(), &QThread::finished, this, &Download::workerEnded, Qt::QueuedConnection);
    worker_->start();
    return true;
}

void Download::cancel()
{
    if (cancel_)
        cancel_->cancel();
}

void Download::wait()
{
    if (worker_)
        worker_->wait();
}

bool Download::isRunning() const
{
    return worker_ && !worker_->isFinished();
}

void Download::workerEnded()
{
    if (!worker_ || !worker_->isFinished())
        return;
    worker_->wait();
    worker_.reset();
    const bool cancelled = cancel_ && cancel_->isCancelled();
    cancel_.reset();
    if (!cancelled)
        emit finished(outcome_);
}

} // namespace kp
