// Qt's own messages (its qWarning and the like) that one thread gives while an object of this
// class lives there, caught instead of printed, so the caller can say them in its own words on
// its own line (QSettings reading a hand-edited "@Variant(...)" value of a type nobody knows
// prints "QVariant::load: unknown user type ..." without a program's name). Other threads'
// messages, and fatal ones, go on as before.
#pragma once

#include <QStringList>

namespace kp {

class CapturedQtMessages
{
public:
    CapturedQtMessages();
    ~CapturedQtMessages();
    CapturedQtMessages(const CapturedQtMessages&) = delete;
    CapturedQtMessages& operator=(const CapturedQtMessages&) = delete;

    // The messages caught since the last take, oldest first.
    QStringList take();

private:
    friend class CapturedQtMessagesHandler;

    QStringList messages_;
    CapturedQtMessages* outer_; // the capture this one is nested in on the same thread
};

} // namespace kp
