/*
 * Writes incoming bytes to a temporary file and to memory side by side, so that the check in
 * `commit` sees the whole content. Calls go `open`, then `write` for each piece, then `commit`.
 */
#include "fetch/checkedsink.h"

namespace kp {

CheckedSink::CheckedSink(const QString& target, SinkRules rules)
    : target_(target), rules_(std::move(rules)), file_(target)
{
}

QString CheckedSink::open()
{
    if (!file_.open(QIODevice::WriteOnly))
        return QStringLiteral("could not create a temporary file for \"%1\": %2")
            .arg(target_, file_.errorString());
    return {};
}

QString CheckedSink::write(QByteArrayView bytes)
{
    Q_ASSERT(fits(bytes.size()));
    if (file_.write(bytes.data(), bytes.size()) != bytes.size())
        return QStringLiteral("could not write \"%1\": %2").arg(target_, file_.errorString());
    // Grows only after a full write, so `fits` counts just the bytes the file has taken.
    content_.append(bytes);
    return {};
}

QString CheckedSink::commit()
{
    if (rules_.check) {
        if (QString refused = rules_.check(content_); !refused.isEmpty())
            return refused;
    }
    if (!file_.commit())
        return QStringLiteral("could not replace \"%1\": %2").arg(target_, file_.errorString());
    return {};
}

} // namespace kp
