// The summary line as the window shows it: the level in its colour, the staleness warning set off.
#include "app/summary.h"
#include "report/stormscale.h"
#include "viewer/summaryview.h"

#include <gtest/gtest.h>

namespace {

TEST(SummaryView, LevelColourAndWarningInTheRichText)
{
    kp::Summary summary;
    summary.latest = QStringLiteral("Latest Kp 5+ at 14.12.26 03:00 UTC");
    summary.level = QStringLiteral("G1 minor storm");
    summary.levelColor = kp::stormLevelColor(kp::StormLevel::G1);
    summary.stale = QStringLiteral("The newest value is 5 days <old>.");
    const QString html = kp::summaryRichText(summary);
    EXPECT_TRUE(html.contains(kp::stormLevelColor(kp::StormLevel::G1).name())) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("background-color"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("5 days &lt;old&gt;."))) << "texts are escaped: " << html.toStdString();

    summary.stale.clear();
    EXPECT_FALSE(kp::summaryRichText(summary).contains(QStringLiteral("background-color")));
}

} // namespace
