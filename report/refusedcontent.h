// How a check names downloaded bytes it refuses: "the server sent something that is not a
// report: <its first words>", the words cut and cleaned so any bytes can be shown.
#pragma once

#include <QByteArray>
#include <QString>

namespace kp {

// "the server sent something that is not a <kind>: " and the first words of `bytes` (blanks and
// line ends collapsed, control characters shown as '?', cut with "..."), or "it is empty", or
// "only blanks".
QString refusedContentReason(const QByteArray& bytes, const QString& kind);

} // namespace kp
