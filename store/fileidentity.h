// Which file lies at a path, and whether it changed: its device and inode tell one file from
// another (a file moved away and a new one made in its place), its size and time of last change
// tell it from itself written to since.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kp {

struct FileIdentity
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // the last change of its content, nanoseconds since 1970

    // The same file (device and inode), whether or not it changed since; false when either is none.
    bool sameFile(const FileIdentity& other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    // The same file, unchanged.
    bool operator==(const FileIdentity&) const = default;
};

// The file at `path` now (links followed); `exists` false when there is none or it cannot be looked at.
FileIdentity fileIdentity(const QString& path);

// The file open as `fd`.
FileIdentity fileIdentity(int fd);

} // namespace kp
