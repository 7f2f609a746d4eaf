// Bytes from a server as a reason shows them, whichever way they came (an FTP reply's text, an
// HTTPS answer's header): cut to a readable length, control characters escaped.
#pragma once

#include <QByteArray>
#include <QString>

namespace kp {

// Shows server bytes safely in a reason: cut to `maxLength` bytes with "..." after them, read as
// UTF-8, control characters escaped ("\x1b", platform/escapedtext.h).
QString printableText(const QByteArray& bytes, qsizetype maxLength);

} // namespace kp
