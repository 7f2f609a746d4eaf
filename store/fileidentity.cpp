/*
 * Reduces the system's record of a path or an open descriptor to the fields that tell files and
 * their changes apart; when the call fails, the result is a default identity, whose exists is
 * false.
 */
#include "store/fileidentity.h"

#include <QFile>
#include <sys/stat.h>

namespace kp {
namespace {

constexpr qint64 kNsPerSecond = 1'000'000'000;

FileIdentity identityOf(const struct stat& info)
{
    FileIdentity identity;
    identity.exists = true;
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    identity.size = qint64(info.st_size);
    // Joined to nanoseconds so that two writes within one second can still differ.
    identity.modifiedNs = qint64(info.st_mtim.tv_sec) * kNsPerSecond + qint64(info.st_mtim.tv_nsec);
    return identity;
}

} // namespace

FileIdentity fileIdentity(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return identityOf(info);
}

FileIdentity fileIdentity(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return {};
    return identityOf(info);
}

} // namespace kp
