#include "platform/failure.h"

#include <QFileInfo>
#include <cerrno>

namespace kp {

ListIndexError::ListIndexError(qsizetype index)
    : Failure(QStringLiteral("List index out of bounds (%1)").arg(index))
{
}

InOutError fileError(int errnoValue, const QString& path)
{
    switch (errnoValue) {
    case ENOENT: {
        const QFileInfo info(path);
        if (QFileInfo(info.absolutePath()).isDir())
            return InOutError(QStringLiteral("File not found"), errnoValue);
        return InOutError(QStringLiteral("Invalid filename"), errnoValue);
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return InOutError(QStringLiteral("Invalid filename"), errnoValue);
    case EMFILE:
    case ENFILE:
        return InOutError(QStringLiteral("Too many open files"), errnoValue);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return InOutError(QStringLiteral("File access denied"), errnoValue);
    default:
        return InOutError(QStringLiteral("I/O error %1").arg(errnoValue), errnoValue);
    }
}

} // namespace kp
