// Failures are exceptions carrying the text the user sees. One small hierarchy, so a handler's
// guard can catch them all and hand the message to the failure box.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

namespace kp {

class Failure : public std::exception
{
public:
    explicit Failure(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that is not the number or date it should be.
class ConvertError : public Failure
{
public:
    using Failure::Failure;
};

// A file that cannot be opened or read.
class InOutError : public Failure
{
public:
    using Failure::Failure;
};

// An index outside a list: "List index out of bounds (%d)".
class ListIndexError : public Failure
{
public:
    explicit ListIndexError(qsizetype index);
};

// The failure box's text for a failure message: a full stop is appended when the last character
// sorts after "." ("File not found" -> "File not found.").
QString failureBoxText(const QString& message);

// Builds the file failure for an errno value: "File not found", "Invalid filename",
// "Too many open files", "File access denied", or "I/O error %d". `path` tells a missing file
// (its directory exists) from a missing directory.
InOutError fileError(int errnoValue, const QString& path);

} // namespace kp
