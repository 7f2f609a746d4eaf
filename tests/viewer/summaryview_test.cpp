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

// The forecast part in its level's colour from G1 on, plain below; each alert no service took on
// its own line.
TEST(SummaryView, ForecastPartAndBothAlerts)
{
    kp::Summary summary;
    summary.latest = QStringLiteral("Latest Kp 2o at 14.12.26 03:00 UTC");
    summary.forecast = QStringLiteral("Forecast: up to Kp 6- (G2 moderate storm) on 16.12.26");
    summary.forecastColor = kp::stormLevelColor(kp::StormLevel::G2);
    QString html = kp::summaryRichText(summary);
    EXPECT_TRUE(
        html.contains(QStringLiteral("<b style=\"color:%1\">Forecast: up to Kp 6- (G2 moderate storm) on "
                                     "16.12.26</b>")
                          .arg(kp::stormLevelColor(kp::StormLevel::G2).name())))
        << html.toStdString();

    summary.forecast = QStringLiteral("Forecast: quiet");
    summary.forecastColor = QColor();
    html = kp::summaryRichText(summary);
    EXPECT_TRUE(html.contains(QStringLiteral("<div>Forecast: quiet</div>"))) << html.toStdString();

    summary.alert = QStringLiteral("Alert: Geomagnetic storm G1 (Kp 5o)");
    summary.forecastAlert = QStringLiteral("Alert: G2 storm forecast for 16.12.26");
    html = kp::summaryRichText(summary);
    EXPECT_EQ(html.count(QStringLiteral("background-color")), 2) << html.toStdString();
    EXPECT_LT(html.indexOf(summary.alert), html.indexOf(summary.forecastAlert)) << html.toStdString();
    EXPECT_TRUE(
        summary.plainText().endsWith(QStringLiteral("Forecast: quiet\nAlert: Geomagnetic storm G1 (Kp 5o)\n"
                                                    "Alert: G2 storm forecast for 16.12.26")))
        << summary.plainText().toStdString();
}

} // namespace
