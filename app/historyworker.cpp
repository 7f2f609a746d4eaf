#include "app/historyworker.h"

#include "store/historystore.h"

#include <utility>

namespace kp {

HistoryWorker::HistoryWorker(QObject* parent) : QObject(parent), context_(new QObject)
{
    context_->moveToThread(&thread_);
    thread_.start();
}

HistoryWorker::~HistoryWorker()
{
    // After the task that runs: the store is closed on the thread that opened it.
    QMetaObject::invokeMethod(
        context_, [this] { store_.reset(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete context_;
}

HistoryStore& HistoryWorker::store(const QString& path, const QDateTime& now, QString* notice)
{
    notice->clear();
    if (!store_ || !store_->isOpen() || store_->path() != path) {
        store_.reset();
        store_ = std::make_unique<HistoryStore>(path, [now] { return now; });
        ++openings_;
        *notice = store_->notice();
    }
    return *store_;
}

bool HistoryWorker::start(HistoryTask task, Done done)
{
    if (hasJob_)
        return false;
    hasJob_ = true;
    QMetaObject::invokeMethod(
        context_,
        [this, task = std::move(task), done = std::move(done)]() mutable {
            auto result = std::make_shared<HistoryTaskResult>();
            HistoryStore& opened = store(task.storePath, task.now, &result->storeNotice);
            if (opened.isOpen()) {
                QString notice = std::move(result->storeNotice);
                *result = runHistoryTask(opened, task);
                result->storeNotice = std::move(notice);
            }
            // Back on the owner's thread; dropped with the worker when it has gone meanwhile.
            QMetaObject::invokeMethod(
                this,
                [this, result, done = std::move(done)] {
                    hasJob_ = false;
                    done(std::move(*result));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

HistoryColumns HistoryWorker::readWithTexts(const QString& storePath, const QDateTime& now, qint64 from,
                                            qint64 to, QString* failure)
{
    HistoryColumns columns;
    QString why;
    QMetaObject::invokeMethod(
        context_,
        [&] {
            // The task that read the range opened the store; opened here, what the opening says
            // (a damaged file moved aside) is why the values are not there.
            QString notice;
            HistoryStore& opened = store(storePath, now, &notice);
            columns = opened.read(from, to, HistoryStore::Texts::Read, &why);
            if (why.isEmpty() && !notice.isEmpty()) {
                why = notice;
                columns = HistoryColumns();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        *failure = why;
    return columns;
}

} // namespace kp
