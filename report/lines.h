// Bytes cut into lines, as every reader here cuts them: a line ends at "\n" (a "\r" before it is
// not part of the line), the text after the last "\n" is a last line, and a final "\n" starts no
// further one.
#pragma once

#include <QByteArrayView>
#include <optional>

namespace kp {

class Lines
{
public:
    explicit Lines(QByteArrayView bytes) : rest_(bytes) {}

    // The next line, without its line end; nullopt when there is none left.
    std::optional<QByteArrayView> next()
    {
        if (rest_.isEmpty())
            return std::nullopt;
        const qsizetype end = rest_.indexOf('\n');
        QByteArrayView line = end < 0 ? rest_ : rest_.first(end);
        rest_ = end < 0 ? QByteArrayView() : rest_.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

private:
    QByteArrayView rest_;
};

} // namespace kp
