#include "tests/common/testsupport.h"

#include <QFile>

namespace kptest {

QString fixturePath(const QString& name)
{
    return QStringLiteral(KP_TEST_FIXTURES) + QLatin1Char('/') + name;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace kptest
