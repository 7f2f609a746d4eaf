// Replaces the application's failure box with a recorder for as long as it lives: every message
// the box would show is appended to the given list. The box in force before comes back after.
#pragma once

#include "platform/application.h"

#include <QStringList>

namespace kptest {

class FailureRecorder
{
public:
    explicit FailureRecorder(QStringList& messages)
        : previous_(
              kp::setFailureBox([&messages](const QString&, const QString& message) { messages << message; }))
    {
    }
    ~FailureRecorder() { kp::setFailureBox(previous_); }
    FailureRecorder(const FailureRecorder&) = delete;
    FailureRecorder& operator=(const FailureRecorder&) = delete;

private:
    kp::FailureBox previous_;
};

} // namespace kptest
