#include "transfer/checkedsink.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp {

namespace {

// Names tried for the temporary file before giving up: each is the target's name with a random
// ending, taken only when no file has it yet.
constexpr int kMaxTemporaryNames = 100;
constexpr int kRandomEndingLength = 6;
// Where the process's open files have names, through which a file made without one gets one.
constexpr char kProcessFiles[] = "/proc/self/fd";
// Links followed from the target to the file the rename replaces.
constexpr int kMaxLinkDepth = 128;
// A new copy's permissions before the umask, as any program's new file.
constexpr mode_t kNewFileMode = 0666;
// An existing target's permissions are set on the temporary file only once it is ours.
constexpr mode_t kPrivateFileMode = 0600;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString randomEnding()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString ending;
    for (int i = 0; i < kRandomEndingLength; ++i)
        ending += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return ending;
}

// The file a rename over `target` should replace: where its symbolic links lead, so the link
// stays a link.
QString finalFile(const QString& target)
{
    QFileInfo file(target);
    int depth = kMaxLinkDepth;
    while (--depth > 0 && file.isSymLink())
        file.setFile(file.symLinkTarget());
    return depth > 0 ? file.filePath() : target;
}

} // namespace

CheckedSink::CheckedSink(const QString& target, SinkRules rules) : target_(target), rules_(std::move(rules))
{
}

CheckedSink::~CheckedSink()
{
    discard();
}

QString CheckedSink::open()
{
    const auto cannotCreate = [this](const QString& why) {
        return failed(QStringLiteral("could not create a temporary file for \"%1\": %2").arg(target_, why));
    };
    final_ = finalFile(target_);
    const QByteArray finalName = QFile::encodeName(final_);
    struct stat existing = {};
    const bool exists = ::stat(finalName.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return cannotCreate(systemReason(EISDIR));
    if (exists && ::access(finalName.constData(), W_OK) != 0)
        return cannotCreate(systemReason(errno));
    const mode_t mode = exists ? kPrivateFileMode : kNewFileMode;

    // A file without a name in the target's folder, where the file system can make one and /proc
    // can give it a name later: a process killed while it writes leaves nothing behind. It gets its
    // name only when it is whole.
    if (::access(kProcessFiles, X_OK) == 0)
        fd_ = ::open(QFile::encodeName(QFileInfo(final_).absolutePath()).constData(),
                     O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // Elsewhere a named one; it says why when it cannot be made either.
    for (int i = 0; i < kMaxTemporaryNames && fd_ < 0; ++i) {
        const QString name = temporaryName();
        fd_ = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0)
            temporary_ = name;
        else if (errno != EEXIST)
            return cannotCreate(systemReason(errno));
    }
    if (fd_ < 0)
        return cannotCreate(QStringLiteral("no free name beside it"));
    if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0)
        return cannotCreate(systemReason(errno));
    return {};
}

QString CheckedSink::temporaryName() const
{
    return final_ + QLatin1Char('.') + randomEnding();
}

int CheckedSink::nameUnnamedFile()
{
    const QByteArray handle = QByteArray(kProcessFiles) + '/' + QByteArray::number(fd_);
    for (int i = 0; i < kMaxTemporaryNames; ++i) {
        const QString name = temporaryName();
        const QByteArray encoded = QFile::encodeName(name);
        if (::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, encoded.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

QString CheckedSink::write(QByteArrayView bytes)
{
    Q_ASSERT(fits(bytes.size()));
    if (!failure_.isEmpty())
        return failure_;
    if (fd_ < 0)
        return failed(QStringLiteral("could not write \"%1\": it is not open").arg(target_));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const QString why =
                written < 0 ? systemReason(errno) : QStringLiteral("the file system took no more");
            return failed(QStringLiteral("could not write \"%1\": %2").arg(target_, why));
        }
        data += written;
        left -= written;
    }
    content_.append(bytes);
    return {};
}

QString CheckedSink::commit()
{
    if (!failure_.isEmpty())
        return failure_;
    if (fd_ < 0)
        return failed(
            QStringLiteral("could not replace \"%1\": the temporary file is not open").arg(target_));
    if (rules_.check) {
        if (QString refused = rules_.check(content_); !refused.isEmpty())
            return failed(refused);
    }
    // What the file system still holds in memory reaches the disk here: a full disk or a failing
    // device may say so only now.
    if (::fsync(fd_) != 0)
        return failed(QStringLiteral("could not write \"%1\": %2").arg(target_, systemReason(errno)));
    if (temporary_.isEmpty()) {
        if (const int error = nameUnnamedFile(); error != 0)
            return failed(QStringLiteral("could not write \"%1\": %2").arg(target_, systemReason(error)));
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return failed(QStringLiteral("could not write \"%1\": %2").arg(target_, systemReason(errno)));
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(final_).constData()) != 0)
        return failed(QStringLiteral("could not replace \"%1\": %2").arg(target_, systemReason(errno)));
    temporary_.clear();
    return {};
}

void CheckedSink::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

QString CheckedSink::failed(const QString& reason)
{
    if (failure_.isEmpty())
        failure_ = reason;
    discard();
    return failure_;
}

} // namespace kp
