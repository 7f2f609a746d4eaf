// Small helpers shared by the tests: fixture paths and scratch directories.
#pragma once

#include <QByteArray>
#include <QString>

namespace kptest {

// Absolute path of a file in tests/fixtures.
QString fixturePath(const QString& name);

// The bytes of a file (empty when it cannot be read).
QByteArray readAll(const QString& path);

// Writes bytes to a file, replacing it; returns false on failure.
bool writeAll(const QString& path, const QByteArray& bytes);

} // namespace kptest
