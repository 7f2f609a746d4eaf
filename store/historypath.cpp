#include "store/historypath.h"

#include <QDir>
#include <QStandardPaths>

namespace kp {

namespace {

const QString kFolder = QStringLiteral("kpviewer");
const QString kFileName = QStringLiteral("history.sqlite");

} // namespace

QString defaultHistoryPath()
{
    // GenericDataLocation is $XDG_DATA_HOME, or ~/.local/share when it is not set.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(kFolder + QLatin1Char('/') + kFileName);
}

} // namespace kp
