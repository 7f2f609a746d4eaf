#include "store/sqlitereason.h"

#include <QSqlError>

namespace kp {

namespace {

// The primary result code is the low byte of an extended one.
constexpr int kPrimaryCodeMask = 0xff;

// SQLite's own texts for its primary result codes (sqlite3_errstr), for a failure whose text Qt's
// driver did not pass on.
const char* const kCodeTexts[] = {
    "not an error",                         // 0 SQLITE_OK
    "SQL logic error",                      // 1 SQLITE_ERROR
    "internal malfunction",                 // 2 SQLITE_INTERNAL
    "access permission denied",             // 3 SQLITE_PERM
    "query aborted",                        // 4 SQLITE_ABORT
    "database is locked",                   // 5 SQLITE_BUSY
    "database table is locked",             // 6 SQLITE_LOCKED
    "out of memory",                        // 7 SQLITE_NOMEM
    "attempt to write a readonly database", // 8 SQLITE_READONLY
    "interrupted",                          // 9 SQLITE_INTERRUPT
    "disk I/O error",                       // 10 SQLITE_IOERR
    "database disk image is malformed",     // 11 SQLITE_CORRUPT
    "unknown operation",                    // 12 SQLITE_NOTFOUND
    "database or disk is full",             // 13 SQLITE_FULL
    "unable to open database file",         // 14 SQLITE_CANTOPEN
    "locking protocol",                     // 15 SQLITE_PROTOCOL
    "table is empty",                       // 16 SQLITE_EMPTY
    "database schema has changed",          // 17 SQLITE_SCHEMA
    "string or blob too big",               // 18 SQLITE_TOOBIG
    "constraint failed",                    // 19 SQLITE_CONSTRAINT
    "datatype mismatch",                    // 20 SQLITE_MISMATCH
    "bad parameter or other API misuse",    // 21 SQLITE_MISUSE
    "large file support is disabled",       // 22 SQLITE_NOLFS
    "authorization denied",                 // 23 SQLITE_AUTH
    "auxiliary database format error",      // 24 SQLITE_FORMAT
    "column index out of range",            // 25 SQLITE_RANGE
    "file is not a database",               // 26 SQLITE_NOTADB
    "notification message",                 // 27 SQLITE_NOTICE
    "warning message",                      // 28 SQLITE_WARNING
};

} // namespace

QString sqliteReason(const QSqlError& error)
{
    bool isCode = false;
    const int code = error.nativeErrorCode().toInt(&isCode);
    QString text = error.databaseText().trimmed();
    if (text.isEmpty() && isCode) {
        const int primary = code & kPrimaryCodeMask;
        if (primary >= 0 && primary < int(std::size(kCodeTexts)))
            text = QString::fromLatin1(kCodeTexts[primary]);
    }
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Qt's SQLite driver gave no reason");
    if (isCode)
        text += QStringLiteral(" (SQLite error %1)").arg(code);
    return text;
}

} // namespace kp
