/*
 * Turns an error's numeric text into a primary code and sorts that into busy or damaged.
 */
#include "store/sqliteresult.h"

#include <QSqlError>

namespace kp {

std::optional<int> sqlitePrimaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code & kSqlitePrimaryCodeMask;
}

bool isSqliteBusy(const QSqlError& error)
{
    const std::optional<int> code = sqlitePrimaryCode(error);
    // An empty optional equals no number, so an error without a code answers false.
    return code == kSqliteBusy || code == kSqliteLocked;
}

bool isSqliteDamaged(const QSqlError& error)
{
    const std::optional<int> code = sqlitePrimaryCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

} // namespace kp
