// The window's download: runs downloadReport on a worker thread it owns and reports the outcome
// through `finished`, delivered on the thread the Download lives on. cancel() asks the worker to
// stop (it ends within about kCancelCheckInterval); wait() blocks until the worker has ended.
// A cancelled download reports nothing. Destroying a Download cancels and waits.
#pragma once

#include "ftp/canceltoken.h"
#include "viewer/reportdownload.h"

#include <QObject>
#include <QThread>
#include <memory>

namespace kp {

class Download : public QObject
{
    Q_OBJECT

public:
    explicit Download(QObject* parent = nullptr);
    ~Download() override;

    // Starts downloading `source`; false (and nothing started) while a download still runs.
    bool start(const ReportSource& source);
    void cancel();
    // Blocks until the worker has ended (at once when none runs).
    void wait();
    bool isRunning() const;

signals:
    void finished(const kp::DownloadOutcome& outcome);

private:
    void workerEnded();

    std::unique_ptr<QThread> worker_;
    std::unique_ptr<CancelToken> cancel_;
    DownloadOutcome outcome_; // written by the worker, read here after it ended
};

} // namespace kp
