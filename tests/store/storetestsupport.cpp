/*
 * Builds test values from an interval index and a text, and reads a store file back as text rows,
 * so tests can compare whole rows as strings.
 */
#include "tests/store/storetestsupport.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <cmath>

namespace kptest {

qint64 intervalMoment(qint64 index)
{
    // Index 0 is the base midnight itself; with three-hour intervals, index 8 is 2024-01-02 00:00
    // UTC.
    return QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + index * kp::kKpIntervalSeconds;
}

kp::HistoryValue historyValue(qint64 index, const QString& text, kp::HistorySource source)
{
    return {intervalMoment(index), text.isEmpty() ? std::nan("") : text.toDouble(), text, source};
}

QStringList storedRows(const QString& path)
{
    const QString name = QStringLiteral("kptest_rows");
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Failures are returned as rows, so they show up in the caller's comparison; a failed open
        // also adds a "cannot read" row.
        if (!db.open())
            rows << QStringLiteral("cannot open: ") + db.lastError().text();
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral(
                "SELECT moment, value, value_text, source, issued FROM kp_values ORDER BY moment")))
            rows << QStringLiteral("cannot read: ") + query.lastError().text();
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < 5; ++i)
                fields << query.value(i).toString();
            rows << fields.join(QLatin1Char('|'));
        }
    }
    // The connection may be removed only once the query and db handles are destroyed, hence the
    // inner block; this frees the fixed name for the next call.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace kptest
