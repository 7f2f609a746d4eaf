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
    EXPECT_TRUE(html.contains(QStringLiteral("5 days &lt;old&gt;.")))
        << "texts are escaped: " << html.toStdString();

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

namespace {

// The now line: the estimate in its level's colour, the rest (a reason from outside included)
// escaped; before a report, below the idle text with its early alert.
TEST(SummaryView, TheNowLine)
{
    kp::Summary summary;
    summary.now =
        QStringLiteral("Now: Kp \u2248 5.33 (estimated, 20:41 UTC) \u00b7 solar wind speed unavailable "
                       "(the solar wind file is not JSON: <script>x</script>)");
    summary.nowEstimate = QStringLiteral("Kp \u2248 5.33");
    summary.nowColor = kp::stormLevelColor(kp::StormLevel::G1);
    const QString html = kp::summaryRichText(summary);
    EXPECT_TRUE(
        html.contains(QStringLiteral("<div>Now: <b style=\"color:%1\">Kp \u2248 5.33</b> (estimated, 20:41 "
                                     "UTC)")
                          .arg(kp::stormLevelColor(kp::StormLevel::G1).name())))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));

    // Unavailable: no estimate to colour; before a report, below the idle text, with its alert.
    kp::Summary unavailable;
    unavailable.now = QStringLiteral("Now: estimated Kp unavailable (<b>404</b>)");
    unavailable.nowAlert =
        QStringLiteral("Alert: Geomagnetic storm G1 likely now (estimated Kp 5.33 at 20:41 UTC)");
    const QString idle = kp::idleSummaryRichText(QString(), unavailable);
    EXPECT_TRUE(
        idle.contains(QStringLiteral("<div>Now: estimated Kp unavailable (&lt;b&gt;404&lt;/b&gt;)</div>")))
        << idle.toStdString();
    EXPECT_LT(idle.indexOf(kp::idleSummaryText()), idle.indexOf(QStringLiteral("Now:")));
    EXPECT_TRUE(idle.contains(QStringLiteral("<b>Alert: Geomagnetic storm G1 likely now")))
        << idle.toStdString();
    EXPECT_EQ(kp::idleSummaryRichText(QString()), kp::idleSummaryRichText(QString(), kp::Summary{}));
}

} // namespace
