// Starts a helper server written in Python for a test and knows its port.
//
// The helper is a script run by /usr/bin/python3 (the interpreter that has Debian's python
// packages such as pyftpdlib). The script binds its listening socket on 127.0.0.1 port 0, so the
// system picks a free port that no other process can take in between, and then prints that
// port, in decimal, as the first line on its standard output. start() reads that line (bounded)
// and the port is known; whatever the script writes to standard error goes to a log file, so a
// chatty server never blocks on a full pipe, and log() shows it in a failure message.
//
// A helper never outlives the test process, however the test ends:
// - it is started with PR_SET_PDEATHSIG, so the kernel kills it when the thread that started it
//   ends; start helpers from the test's main thread (or one that outlives them);
// - its standard input is a pipe the harness keeps open; loopbackhelper.announce() also starts a
//   watch that exits the script when that pipe closes;
// - stop() and the destructor kill it and wait for it.
//
// A script in any folder writes (tests/servers/ is on its import path):
//
//     import loopbackhelper
//     server = ...  # bound and listening on ("127.0.0.1", 0)
//     loopbackhelper.announce(server.getsockname()[1])  # the port line, then the stdin watch
//     ...serve forever...
//
// PyFtpServer (pyftpserver.h) runs pyftpdlib this way through tests/servers/pyftpd.py, and
// PyHttpsServer (pyhttpsserver.h) http.server in an SSL context through httpsserver.py.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

namespace kptest {

// The interpreter helpers run with.
inline const QString kPython3 = QStringLiteral(KP_PYTHON3);

// Absolute path of a helper script shipped in tests/servers.
QString helperScriptPath(const QString& name);

class PythonHelper
{
public:
    // Longest wait for a started script to report its port.
    static constexpr std::chrono::milliseconds kStartLimit{15000};

    PythonHelper();
    ~PythonHelper();
    PythonHelper(const PythonHelper&) = delete;
    PythonHelper& operator=(const PythonHelper&) = delete;

    // Runs `script` with `arguments` and waits (at most `limit`) for its port line. False when
    // the script ended, printed something else or stayed silent; it is not left running then,
    // and log() says what happened.
    bool start(const QString& script, const QStringList& arguments = {},
               std::chrono::milliseconds limit = kStartLimit);
    // Kills the helper and waits for it; nothing happens when none runs.
    void stop();

    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    quint16 port() const { return port_; }
    qint64 processId() const { return process_.processId(); }
    // Why start() failed, if it did, then what the script wrote to standard error.
    QString log() const;

private:
    QString logPath() const;
    bool fail(const QString& why);

    QTemporaryDir logDir_;
    QProcess process_;
    quint16 port_ = 0;
    QString failure_;
};

} // namespace kptest
