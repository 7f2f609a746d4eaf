// The cancel token of one part of an exchange (one way of a download): it stops with the whole,
// and by itself once its overall limit has passed, and says which; and how the limit is written.
#include "transfer/canceltoken.h"
#include "tests/ftp/qtprinters.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Waits (bounded) until `token` says stop.
bool stopsWithin(const kp::CancelToken& token, std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound);
    while (!token.isCancelled()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

TEST(CancelToken, APartStopsWithTheWholeOrAtItsLimit)
{
    kp::CancelToken whole;
    const kp::CancelToken part(&whole, 1h);
    EXPECT_FALSE(part.isCancelled());
    whole.cancel();
    EXPECT_TRUE(part.isCancelled());
    EXPECT_EQ(kp::stopReason(&part), QStringLiteral("the download was cancelled"));

    kp::CancelToken another;
    const kp::CancelToken timed(&another, 30ms);
    ASSERT_TRUE(stopsWithin(timed, 10s));
    EXPECT_FALSE(another.isCancelled());
    EXPECT_EQ(kp::stopReason(&timed), QStringLiteral("the download took longer than 30 ms in all"));
    // A cancel of the whole after the limit is still a cancel.
    another.cancel();
    EXPECT_EQ(kp::stopReason(&timed), QStringLiteral("the download was cancelled"));

    // A part of a part: the whole's limit is the reason when it came first.
    const kp::CancelToken outer(nullptr, 0ms);
    const kp::CancelToken inner(&outer, 1h);
    EXPECT_TRUE(inner.isCancelled());
    EXPECT_EQ(kp::stopReason(&inner), QStringLiteral("the download took longer than 0 s in all"));
}

TEST(OverallLimitText, WholeMinutesInMinutes)
{
    const struct
    {
        std::chrono::milliseconds limit;
        const char* text;
    } cases[] = {{2min, "2 min"}, {10min, "10 min"}, {90s, "90 s"}, {1s, "1 s"}, {1500ms, "1500 ms"}};
    for (const auto& c : cases)
        EXPECT_EQ(kp::formatOverallLimit(c.limit), QLatin1String(c.text));
}

} // namespace
