/*
 * Cuts the bytes before decoding them and tells escapedShown whether any were dropped.
 */
#include "transfer/printabletext.h"

#include "platform/escapedtext.h"

namespace kp {

QString printableText(const QByteArray& bytes, qsizetype maxLength)
{
    return escapedShown(QString::fromUtf8(bytes.left(maxLength)), maxLength, bytes.size() > maxLength);
}

} // namespace kp
