// A store file that cannot be used is moved aside, never overwritten or deleted: renamed beside
// itself with the time in its name, together with SQLite's write-ahead log and shared-memory
// files, so the three still open together. Only the file that was judged is moved: several
// processes may judge one file at once, and the first to move it makes a new store in its place.
#pragma once

#include "store/fileidentity.h"

#include <QDateTime>
#include <QString>

namespace kp {

// The name a file at `path` gets when it is moved aside at `now`:
// "<path>.damaged-2026-01-15T12-00-00Z", and "-2", "-3", ... after it when that name is taken.
// Empty when no free name is found.
QString movedAsideName(const QString& path, const QDateTime& now);

struct MoveAside
{
    enum class Outcome {
        Moved,   // moved to `name`
        Changed, // the file at `path` is no longer the one judged (gone, another, or written since)
        Failed,  // `failure` says why
    };
    Outcome outcome = Outcome::Failed;
    QString name;
    QString failure;
};

// Moves the file at `path` (and "<path>-wal", "<path>-shm" when they exist) aside, when it is
// still `judged`: the same file, unchanged. The look and the renames happen under an exclusive
// lock on that file, which every process moving it takes, so of several processes that judged
// one file only the first moves it; the others find it gone or another file in its place and
// move nothing. The logs go first: once the main file is gone a new store may be made at `path`
// at any moment, and a log left there would be played into it. Failed when any could not be
// moved (a log left at `path` would be played into a new store there, so none may be made then).
MoveAside moveAsideIfUnchanged(const QString& path, const FileIdentity& judged, const QDateTime& now);

} // namespace kp
