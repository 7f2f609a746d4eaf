// Files and ports that tests and benchmarks share: the sample reports, whole-file reads and
// writes, and a loopback port on which every connection is refused.
#pragma once

#include <QByteArray>
#include <QString>

namespace kptest {

// Absolute path of a sample file in tests/fixtures.
QString fixturePath(const QString& name);

// The bytes of a file (empty when it cannot be read).
QByteArray readAll(const QString& path);

// Writes bytes to a file, replacing it; returns false on failure.
bool writeAll(const QString& path, const QByteArray& bytes);

// A loopback port that refuses every connection for as long as the process runs: a socket is
// bound to it and never listens, so no other test (or anything else) can take it meanwhile.
quint16 closedLoopbackPort();

} // namespace kptest
