// What every helper process a test starts shares: it dies with the thread that started it (the
// kernel kills it through PR_SET_PDEATHSIG), so no helper outlives the test process, however the
// test ends. Start helpers from the test's main thread (or one that outlives them).
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

class QProcess;

namespace kptest {

// Makes every process `process` starts die with the starting thread.
void dieWithParent(QProcess& process);

// The first line a started process wrote to its standard output, without its line end (at most
// `maxLength` bytes of it); or that it ended first (with its exit code), or stayed silent.
struct FirstLine
{
    std::optional<QByteArray> line;
    bool ended = false;
    int exitCode = 0;
};

// Waits at most `limit` for that line.
FirstLine firstLine(QProcess& process, std::chrono::milliseconds limit, qint64 maxLength);

} // namespace kptest
