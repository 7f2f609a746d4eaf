// Where the bytes of a fetched file go, whichever way they come: a temporary file beside the
// target (without a name until it is whole, where the file system allows, so a process killed
// meanwhile leaves nothing behind), at most the caller's size cap, and on commit the caller's content check
// before the temporary file is renamed over the target. Every step that touches the disk is checked on its
// own (each write as it happens, the flush to the disk, the close, the rename), so a full disk or
// a failing device shows at the step where it happens, with the system's reason ("No space left
// on device"), and never lets a short file replace the target. Anything but a successful commit
// (a failure, a refused check, a cancel, the sink going out of scope) leaves the target as it was
// byte for byte and no temporary file behind.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace kp {

// Looks at a complete file before it replaces the target: the empty text accepts it, anything
// else is the reason it is refused.
using ContentCheck = std::function<QString(const QByteArray& content)>;

// What a file must be to replace its target.
struct SinkRules
{
    qint64 maxSize = 0; // the largest file taken, in bytes
    ContentCheck check; // empty: any content is taken
};

class CheckedSink
{
public:
    CheckedSink(const QString& target, SinkRules rules);
    ~CheckedSink();
    CheckedSink(const CheckedSink&) = delete;
    CheckedSink& operator=(const CheckedSink&) = delete;

    // Creates the temporary file beside the target (with the target's permissions when there is
    // one); the reason when it cannot, else empty.
    QString open();
    // Whether `more` bytes still fit under the size cap.
    bool fits(qint64 more) const { return content_.size() + more <= rules_.maxSize; }
    // Appends bytes that fit, straight to the file; the reason when they cannot be written all
    // (then nothing more is taken and commit fails), else empty.
    QString write(QByteArrayView bytes);
    // Checks the content, flushes the file to the disk, closes it and renames it over the target;
    // the reason when any of these fails (the target is then as it was), else empty.
    QString commit();

    qint64 maxSize() const { return rules_.maxSize; }
    const QByteArray& content() const { return content_; }
    const QString& target() const { return target_; }

private:
    // A free name beside the file the rename replaces: its name with a random ending.
    QString temporaryName() const;
    // Gives the file made without a name a temporary one; 0, or the system's error.
    int nameUnnamedFile();
    // Closes and removes the temporary file, if any.
    void discard();
    // Remembers the first failure: the sink takes nothing more after it.
    QString failed(const QString& reason);

    QString target_;
    SinkRules rules_;
    QString final_;     // the file the rename replaces: the target, or where its links lead
    QString temporary_; // the temporary file's name; empty while it has none
    int fd_ = -1;
    QString failure_;
    QByteArray content_;
};

} // namespace kp
