// Where the bytes of a fetched file go, whichever way they come: a temporary file beside the
// target, at most the caller's size cap, and on commit the caller's content check before the
// temporary file is renamed over the target. Anything but a successful commit (a failure, a
// cancel, the sink going out of scope) leaves the target as it was and no temporary file behind.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <functional>

namespace kp {

// Looks at a complete file before it replaces the target: the empty text accepts it, anything
// else is the reason it is refused.
using ContentCheck = std::function<QString(const QByteArray& content)>;

// What a file must be to replace its target.
struct SinkRules
{
    qint64 maxSize = 0;  // the largest file taken, in bytes
    ContentCheck check;  // empty: any content is taken
};

class CheckedSink
{
public:
    CheckedSink(const QString& target, SinkRules rules);
    CheckedSink(const CheckedSink&) = delete;
    CheckedSink& operator=(const CheckedSink&) = delete;

    // Creates the temporary file; the reason when it cannot, else empty.
    QString open();
    // Whether `more` bytes still fit under the size cap.
    bool fits(qint64 more) const { return content_.size() + more <= rules_.maxSize; }
    // Appends bytes that fit; the reason when they cannot be written, else empty.
    QString write(QByteArrayView bytes);
    // Checks the content and renames the temporary file over the target; the reason when either
    // fails (the target is then as it was), else empty.
    QString commit();

    qint64 maxSize() const { return rules_.maxSize; }
    const QByteArray& content() const { return content_; }
    const QString& target() const { return target_; }

private:
    QString target_;
    SinkRules rules_;
    QSaveFile file_;
    QByteArray content_;
};

} // namespace kp
