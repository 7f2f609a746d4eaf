// SQLite's result codes as the store tells them apart. Qt SQL's QSQLITE driver gives the code of a
// failed call as the text of its number (QSqlError::nativeErrorCode()); it is read back as a number
// here and compared by its primary code (the low byte: an extended code such as SQLITE_BUSY_SNAPSHOT,
// 517, is a kind of SQLITE_BUSY, 5), with the names sqlite3.h gives them.
#pragma once

#include <optional>

class QSqlError;

namespace kp {

// The primary result codes the store acts on (sqlite3.h).
inline constexpr int kSqliteBusy = 5;          // SQLITE_BUSY: another connection writes
inline constexpr int kSqliteLocked = 6;        // SQLITE_LOCKED: a conflict within the same process
inline constexpr int kSqliteCorrupt = 11;      // SQLITE_CORRUPT: the file is damaged
inline constexpr int kSqliteNotADatabase = 26; // SQLITE_NOTADB: the file is no database
// An extended result code's primary code is its low byte.
inline constexpr int kSqlitePrimaryCodeMask = 0xff;

// The primary result code of a failed call; nullopt when the error carries no number (it did not
// come from SQLite, or the driver gave none).
std::optional<int> sqlitePrimaryCode(const QSqlError& error);

// SQLITE_BUSY or SQLITE_LOCKED: another connection holds the file for the moment, and the call may
// be tried again.
bool isSqliteBusy(const QSqlError& error);

// SQLITE_CORRUPT or SQLITE_NOTADB: the file is damaged, cut, or no database at all.
bool isSqliteDamaged(const QSqlError& error);

} // namespace kp
