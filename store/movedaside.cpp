#include "store/movedaside.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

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

// An open file descriptor, closed (and so its lock released) when it goes out of scope.
class OpenFile
{
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

MoveAside failed(QString failure)
{
    return {MoveAside::Outcome::Failed, QString(), std::move(failure)};
}

MoveAside changed()
{
    return {MoveAside::Outcome::Changed, QString(), QString()};
}

// Renames `from` to `to`; QFile::rename never replaces an existing file.
bool renamed(const QString& from, const QString& to, QString* failure)
{
    QFile file(from);
    if (file.rename(to))
        return true;
    *failure = QStringLiteral("could not move \"%1\" aside: %2").arg(from, file.errorString());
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

MoveAside moveAsideIfUnchanged(const QString& path, const FileIdentity& judged, const QDateTime& now)
{
    const OpenFile file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT)
            return changed();
        return failed(QStringLiteral("could not move \"%1\" aside: %2").arg(path, qt_error_string(errno)));
    }
    // Held until the file is closed. Where the file system has no locks the look below still
    // holds; only two processes looking at the very same moment could then both go on.
    while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    // The file opened is the one judged, unchanged, and the path still leads to it: another
    // process that judged it too may have moved it (and made a new store there) meanwhile.
    if (!(fileIdentity(file.get()) == judged) || !fileIdentity(path).sameFile(judged))
        return changed();

    const QString target = movedAsideName(path, now);
    if (target.isEmpty())
        return failed(QStringLiteral("no free name to move \"%1\" aside").arg(path));
    QString failure;
    for (const QString& side : kSideFiles) {
        if (QFile::exists(path + side) && !renamed(path + side, target + side, &failure))
            return failed(failure);
    }
    if (!renamed(path, target, &failure))
        return failed(failure);
    return {MoveAside::Outcome::Moved, target, QString()};
}

} // namespace kp
