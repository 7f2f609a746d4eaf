// What the tests expect of a Notify call the programs make: app name and icon "kpviewer", the
// alert's summary and body, its urgency, no actions, the server's own expiry.
#pragma once

#include "testing/notificationbus.h"

#include <gtest/gtest.h>

namespace kptest {

inline ::testing::AssertionResult isAlert(const NotifyCall& call, const QString& summary, const QString& body,
                                          int urgency)
{
    const int sentUrgency = call.hints.value(QStringLiteral("urgency")).toInt();
    if (call.appName == QStringLiteral("kpviewer") && call.icon == QStringLiteral("kpviewer") &&
        call.summary == summary && call.body == body && sentUrgency == urgency && call.actions.isEmpty() &&
        call.expireTimeout == -1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "app " << call.appName.toStdString() << ", icon " << call.icon.toStdString() << ", summary \""
           << call.summary.toStdString() << "\", body \"" << call.body.toStdString() << "\", urgency "
           << sentUrgency << ", " << call.actions.size() << " actions, expiry " << call.expireTimeout;
}

} // namespace kptest
