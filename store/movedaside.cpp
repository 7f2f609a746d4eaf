#include "store/movedaside.h"

#include <QFile>

namespace kp {

namespace {

const QString kMark = QStringLiteral(".damaged-");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss'Z'");
// SQLite's files beside the database; moved along with it.
const QString kSideFiles[] = {QStringLiteral("-wal"), QStringLiteral("-shm")};
// How many numbered names are tried when the plain one is taken.
constexpr int kMaxNumbered = 100;

bool taken(const QString& name)
{
    if (QFile::exists(name))
        return true;
    for (const QString& side : kSideFiles) {
        if (QFile::exists(name + side))
            return true;
    }
    return false;
}

} // namespace

QString movedAsideName(const QString& path, const QDateTime& now)
{
    const QString base = path + kMark + now.toUTC().toString(kTimeFormat);
    if (!taken(base))
        return base;
    for (int n = 2; n <= kMaxNumbered; ++n) {
        const QString numbered = base + QStringLiteral("-%1").arg(n);
        if (!taken(numbered))
            return numbered;
    }
    return QString();
}

QString moveAside(const QString& path, const QDateTime& now, QString* failure)
{
    const QString target = movedAsideName(path, now);
    if (target.isEmpty()) {
        *failure = QStringLiteral("no free name to move \"%1\" aside").arg(path);
        return QString();
    }
    // QFile::rename never replaces an existing file.
    QFile file(path);
    if (!file.rename(target)) {
        *failure = QStringLiteral("could not move \"%1\" aside: %2").arg(path, file.errorString());
        return QString();
    }
    // A log left behind would be played into the new file made at `path`: the store must not open.
    for (const QString& side : kSideFiles) {
        QFile sideFile(path + side);
        if (sideFile.exists() && !sideFile.rename(target + side)) {
            *failure = QStringLiteral("could not move \"%1\" aside: %2").arg(sideFile.fileName(), sideFile.errorString());
            return QString();
        }
    }
    return target;
}

} // namespace kp
