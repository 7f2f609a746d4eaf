// A store file that cannot be used is moved aside, never overwritten or deleted: renamed beside
// itself with the time in its name, together with SQLite's write-ahead log and shared-memory
// files, so the three still open together.
#pragma once

#include <QDateTime>
#include <QString>

namespace kp {

// The name a file at `path` gets when it is moved aside at `now`:
// "<path>.damaged-2026-01-15T12-00-00Z", and "-2", "-3", ... after it when that name is taken.
// Empty when no free name is found.
QString movedAsideName(const QString& path, const QDateTime& now);

// Moves the file at `path` (and "<path>-wal", "<path>-shm" when they exist) aside. Returns the
// new name of the main file, or empty with `failure` set when any of them could not be moved (a
// log left at `path` would be played into a new store there, so none may be made then).
QString moveAside(const QString& path, const QDateTime& now, QString* failure);

} // namespace kp
