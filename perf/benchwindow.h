// What the benchmarks of the kpviewer window share: a folder of the window's own (its settings
// file, its copy of the report and its history) with settings that keep it off the network (the
// FTP port refuses at once, no HTTPS, no forecast, no record source) at a fixed time, a store
// filled in that folder, and the event loop run until a condition holds.
#pragma once

#include "store/historyvalue.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace kpperf {

// The time the windows run at: the day after the sample report was issued.
QDateTime benchNow();

class WindowFolder
{
public:
    bool isValid() const { return dir_.isValid(); }
    QString storePath() const { return dir_.filePath(QStringLiteral("history.sqlite")); }
    QString localCopy() const { return dir_.filePath(QStringLiteral("DGD.txt")); }
    ViewerSettings settings() const;

    // Merges `values` issued at `issued` into the folder's history (made when there is none);
    // false, with a line on standard error, when it could not.
    bool storeValues(const std::vector<kp::HistoryValue>& values, qint64 issued) const;
    // Copies the sample report into the folder as the window's copy; false when it could not.
    bool copySampleReport() const;

private:
    QTemporaryDir dir_;
};

// Runs the event loop until `done` or `limitMs` has passed; false on time-out.
template <class Done> bool runUntil(Done done, qint64 limitMs)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace kpperf
