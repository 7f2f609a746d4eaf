// The zoom steps apart from the widget: which keys zoom, the wheel's factor, a range zoomed around
// a value, and the history of ranges.
#include "chart/zoomstep.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ZoomStep, KeysThatZoom)
{
    const struct
    {
        QKeyCombination key;
        kp::ZoomKey expected;
    } cases[] = {
        {Qt::Key_Plus, kp::ZoomKey::In},
        {Qt::SHIFT | Qt::Key_Plus, kp::ZoomKey::In}, // "+" over "=" on many layouts
        {Qt::Key_Equal, kp::ZoomKey::In},
        {Qt::CTRL | Qt::Key_Plus, kp::ZoomKey::In},
        {Qt::CTRL | Qt::Key_Equal, kp::ZoomKey::In},
        {Qt::KeypadModifier | Qt::Key_Plus, kp::ZoomKey::In},
        {Qt::Key_Minus, kp::ZoomKey::Out},
        {Qt::CTRL | Qt::Key_Minus, kp::ZoomKey::Out},
        {Qt::KeypadModifier | Qt::Key_Minus, kp::ZoomKey::Out},
        {Qt::Key_Backspace, kp::ZoomKey::Back},
        {Qt::CTRL | Qt::Key_Backspace, kp::ZoomKey::None},
        {Qt::ALT | Qt::Key_Plus, kp::ZoomKey::None},
        {Qt::META | Qt::Key_Minus, kp::ZoomKey::None},
        {Qt::Key_Left, kp::ZoomKey::None},
        {Qt::Key_A, kp::ZoomKey::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kp::zoomKeyOf(c.key), c.expected) << c.key.toCombined();
}

TEST(ZoomStep, WheelFactorPerNotch)
{
    EXPECT_DOUBLE_EQ(kp::wheelZoomFactor(kp::kWheelNotch), kp::kZoomStepFactor);
    EXPECT_DOUBLE_EQ(kp::wheelZoomFactor(-kp::kWheelNotch), 1 / kp::kZoomStepFactor);
    EXPECT_DOUBLE_EQ(kp::wheelZoomFactor(2 * kp::kWheelNotch), kp::kZoomStepFactor * kp::kZoomStepFactor);
    const double part = kp::wheelZoomFactor(kp::kWheelNotch / 4);
    EXPECT_GT(part, 1.0);
    EXPECT_LT(part, kp::kZoomStepFactor);
}

TEST(ZoomStep, ZoomAroundKeepsTheCentresPlace)
{
    const kp::ValueRange automatic{0, 1000};
    // 250 sits a quarter into [0, 1000] and stays a quarter into the narrowed range.
    const kp::ZoomedRange in = kp::zoomedAround({0, 1000}, 250, 2, automatic);
    ASSERT_TRUE(in.changed);
    EXPECT_FALSE(in.coversAutomatic);
    EXPECT_DOUBLE_EQ(in.range.minimum, 125);
    EXPECT_DOUBLE_EQ(in.range.maximum, 625);

    // Widening the narrowed range by the same factor gives it back, and it covers the whole.
    const kp::ZoomedRange out = kp::zoomedAround(in.range, 250, 0.5, automatic);
    ASSERT_TRUE(out.changed);
    EXPECT_DOUBLE_EQ(out.range.minimum, 0);
    EXPECT_DOUBLE_EQ(out.range.maximum, 1000);
    EXPECT_TRUE(out.coversAutomatic);

    // A widened range that reaches past one end only does not cover the whole.
    const kp::ZoomedRange past = kp::zoomedAround({0, 100}, 0, 0.5, automatic);
    EXPECT_DOUBLE_EQ(past.range.minimum, 0);
    EXPECT_DOUBLE_EQ(past.range.maximum, 200);
    EXPECT_FALSE(past.coversAutomatic);
}

TEST(ZoomStep, ZoomingInStopsAtTheNarrowestWidth)
{
    const kp::ValueRange automatic{0, 1000};
    const double narrowest = 1000 * kp::kNarrowestZoomShare;
    const kp::ZoomedRange stopped = kp::zoomedAround({500, 500 + narrowest}, 500, 2, automatic);
    EXPECT_FALSE(stopped.changed);
    EXPECT_DOUBLE_EQ(stopped.range.minimum, 500);
    // Zooming out from there still works; a factor of 1, 0, or a centre that is no number does nothing.
    EXPECT_TRUE(kp::zoomedAround({500, 500 + narrowest}, 500, 0.5, automatic).changed);
    EXPECT_FALSE(kp::zoomedAround({0, 10}, 5, 1, automatic).changed);
    EXPECT_FALSE(kp::zoomedAround({0, 10}, 5, 0, automatic).changed);
    EXPECT_FALSE(kp::zoomedAround({0, 10}, std::numeric_limits<double>::quiet_NaN(), 2, automatic).changed);
}

TEST(ZoomStep, HistoryStepsBackNewestFirstAndKeepsTheNewestSteps)
{
    kp::ZoomHistory history;
    kp::AxisRanges before;
    EXPECT_FALSE(history.pop(before));
    for (int i = 0; i < kp::kMaxZoomSteps + 3; ++i)
        history.push({false, {double(i), double(i + 1)}, true, {}});
    EXPECT_EQ(history.size(), kp::kMaxZoomSteps);
    ASSERT_TRUE(history.pop(before));
    EXPECT_DOUBLE_EQ(before.bottom.minimum, kp::kMaxZoomSteps + 2);
    while (history.size() > 1)
        history.pop(before);
    ASSERT_TRUE(history.pop(before));
    EXPECT_DOUBLE_EQ(before.bottom.minimum, 3) << "the three oldest went";
    EXPECT_FALSE(history.pop(before));
}

} // namespace
