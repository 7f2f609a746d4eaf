/*
 * Turns an error code into one of a few fixed messages. A caller passes errno and the path to
 * fileError, which builds the exception but leaves throwing it to the caller.
 */
#include "platform/failure.h"

#include <QFileInfo>
#include <cerrno>

namespace kp {

ListIndexError::ListIndexError(qsizetype index)
    : Failure(QStringLiteral("List index out of bounds (%1)").arg(index))
{
}

QString failureBoxText(const QString& message)
{
    // An empty message has no last character to look at. Letters and digits sort after the full
    // stop, so "I/O error 5" gains one, while a message ending in "!" or ")" stays as it is.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

InOutError fileError(int errnoValue, const QString& path)
{
    switch (errnoValue) {
    case ENOENT: {
        // ENOENT alone does not say which part of the path is missing, so the parent directory is
        // looked up on disk.
        const QFileInfo info(path);
        if (QFileInfo(info.absolutePath()).isDir())
            return InOutError(QStringLiteral("File not found"));
        return InOutError(QStringLiteral("Invalid filename"));
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return InOutError(QStringLiteral("Invalid filename"));
    case EMFILE:
    case ENFILE:
        return InOutError(QStringLiteral("Too many open files"));
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return InOutError(QStringLiteral("File access denied"));
    default:
        return InOutError(QStringLiteral("I/O error %1").arg(errnoValue));
    }
}

} // namespace kp
