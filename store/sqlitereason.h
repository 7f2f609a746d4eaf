// How the history says what went wrong in SQLite: SQLite's own text with its result code,
// "database or disk is full (SQLite error 13)", so a reason never reads as a bare "unknown error".
// Where Qt's driver passes no text on, the text SQLite gives for that code stands in for it.
#pragma once

#include <QString>

class QSqlError;

namespace kp {

QString sqliteReason(const QSqlError& error);

} // namespace kp
