// SQLite's result codes as the store reads them from Qt SQL's errors: by number, an extended code
// taken by its primary code, and no number no code.
#include "store/sqliteresult.h"

#include <QSqlError>
#include <gtest/gtest.h>

namespace {

TEST(SqliteResult, CodesAreToldByTheirNumbers)
{
    const struct
    {
        const char* native; // as QSqlError::nativeErrorCode() gives it
        std::optional<int> primary;
        bool busy;
        bool damaged;
    } cases[] = {
        {"5", 5, true, false},    // SQLITE_BUSY
        {"6", 6, true, false},    // SQLITE_LOCKED
        {"261", 5, true, false},  // SQLITE_BUSY_RECOVERY
        {"517", 5, true, false},  // SQLITE_BUSY_SNAPSHOT
        {"262", 6, true, false},  // SQLITE_LOCKED_SHAREDCACHE
        {" 5", 5, true, false},   // a blank before the number
        {"11", 11, false, true},  // SQLITE_CORRUPT
        {"267", 11, false, true}, // SQLITE_CORRUPT_VTAB
        {"26", 26, false, true},  // SQLITE_NOTADB
        {"1", 1, false, false},   // SQLITE_ERROR
        {"13", 13, false, false}, // SQLITE_FULL
        {"10", 10, false, false}, // SQLITE_IOERR
        {"50", 50, false, false}, // 0x32: neither, though its text holds a 5
        {"56", 56, false, false}, {"", std::nullopt, false, false}, {"busy", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.native);
        const QSqlError error(QStringLiteral("driver"), QStringLiteral("database"), QSqlError::StatementError,
                              QString::fromLatin1(c.native));
        EXPECT_EQ(kp::sqlitePrimaryCode(error), c.primary);
        EXPECT_EQ(kp::isSqliteBusy(error), c.busy);
        EXPECT_EQ(kp::isSqliteDamaged(error), c.damaged);
    }
}

} // namespace
