/*
 * Runs a Python HTTPS helper script for tests and reads its request history back from the helper's
 * log.
 */
#include "testing/pyswpcserver.h"

namespace kptest {

bool PySwpcServer::start(const QString& certificate, const QString& key, const QString& folder)
{
    return helper_.start(helperScriptPath(QStringLiteral("swpcserver.py")), {certificate, key, folder});
}

void PySwpcServer::stop()
{
    helper_.stop();
}

QString PySwpcServer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(helper_.port()).arg(path);
}

QStringList PySwpcServer::requests() const
{
    QStringList lines;
    for (const QString& line : helper_.log().split(QLatin1Char('\n'))) {
        // The log can hold other text too, such as a start failure, so the prefix picks out the
        // requests.
        if (line.startsWith(QLatin1String("GET ")))
            lines << line;
    }
    return lines;
}

} // namespace kptest
