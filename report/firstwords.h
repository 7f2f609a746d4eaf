// How a reason shows content that was refused: its first words, readable whatever the bytes.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace kp {

// The first words of `bytes`, blanks and line ends collapsed, control characters shown as '?',
// cut to 60 characters with "..." after.
QString firstWords(QByteArrayView bytes);

} // namespace kp
