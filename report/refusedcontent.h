// How a check names downloaded bytes it refuses: "the server sent something that is not a
// report: <its first words>", the words cut and escaped so any bytes can be shown.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kp {

// "the server sent something that is not a <kind>: " and the first words of `bytes` (blanks and
// line ends collapsed, control characters escaped, cut with "..."), or "it is empty", or
// "only blanks".
QString refusedContentReason(const QByteArray& bytes, const QString& kind);

// The first words of `bytes`, blanks and line ends collapsed, cut to 60 characters with "..."
// after, control characters escaped ("\x1b", platform/escapedtext.h) and bytes that are no UTF-8
// shown as '?': any bytes as a reason can show them.
QString firstWords(QByteArrayView bytes);

} // namespace kp
