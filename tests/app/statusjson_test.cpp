// The status bar's JSON: the class for each level of the storm scale, "stale" over any level,
// "error" when there is no value, and one line that parses back whatever the tooltip holds.
#include "app/statusjson.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Stands for an interval with no value. NaN is unequal even to itself, so such a point can't be
// found with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value under test sits between a known 1 and a gap: taking the first or the last point
// instead of the latest known one would fail the checks.
std::vector<kp::KIndexPoint> endingWith(double value)
{
    std::vector<kp::KIndexPoint> points(3);
    points[0].y = 1;
    points[1].y = value;
    points[2].y = kNaN; // the newest interval is not known yet
    return points;
}

// The texts are the same for each value, so the class can't be read from them; only a non-empty
// stale text turns it to "stale".
kp::Summary summary(bool stale)
{
    kp::Summary s;
    s.latest = QStringLiteral("Latest Kp ...");
    s.level = QStringLiteral("...");
    if (stale)
        s.stale = QStringLiteral("The newest value is 7 hours old.");
    return s;
}

// The percentage is the share of 9, rounded to nearest: 3.67 / 9 is 40.8 %, so 41, and 8.67 / 9 is
// 96.3 %, so 96. A third below a whole number reads as minus and already has that number's class:
// 4.67 is "Kp 5-" and g1.
TEST(StatusJson, ClassTextAndPercentageOfTheLatestValue)
{
    const struct
    {
        double value;
        const char* cssClass;
        const char* text;
        int percentage;
    } cases[] = {
        {0, "quiet", "Kp 0o", 0},  {3.33, "quiet", "Kp 3+", 37}, {3.67, "active", "Kp 4-", 41},
        {4.67, "g1", "Kp 5-", 52}, {6, "g2", "Kp 6o", 67},       {7, "g3", "Kp 7o", 78},
        {8.67, "g4", "Kp 9-", 96}, {9, "g5", "Kp 9o", 100},
    };
    for (const auto& c : cases) {
        const QJsonObject fresh = kp::statusJson(summary(false), endingWith(c.value));
        EXPECT_EQ(fresh.value("class").toString(), QLatin1String(c.cssClass)) << c.value;
        EXPECT_EQ(fresh.value("text").toString(), QLatin1String(c.text)) << c.value;
        // toInt gives -1 for a missing key or a value that is no number, so the expected 0 of the
        // first row can't be met by accident.
        EXPECT_EQ(fresh.value("percentage").toInt(-1), c.percentage) << c.value;
        // Stale replaces the level's class only.
        const QJsonObject stale = kp::statusJson(summary(true), endingWith(c.value));
        EXPECT_EQ(stale.value("class").toString(), QStringLiteral("stale")) << c.value;
        EXPECT_EQ(stale.value("text"), fresh.value("text"));
        EXPECT_EQ(stale.value("percentage"), fresh.value("percentage"));
    }
}

TEST(StatusJson, NoKnownValueIsAnError)
{
    kp::Summary s;
    s.issued = QStringLiteral("Issued 14.12.26 02:30 UTC");
    s.latest = QStringLiteral("The report holds no planetary K value.");
    for (const std::vector<kp::KIndexPoint>& points :
         {std::vector<kp::KIndexPoint>{}, std::vector<kp::KIndexPoint>(8)}) {
        // The list's elements are const, so each is copied before its points become gaps.
        std::vector<kp::KIndexPoint> gaps = points;
        for (kp::KIndexPoint& point : gaps)
            point.y = kNaN;
        const QJsonObject status = kp::statusJson(s, gaps);
        EXPECT_EQ(status.value("class").toString(), QStringLiteral("error"));
        EXPECT_EQ(status.value("text").toString(), QStringLiteral("Kp ?"));
        EXPECT_EQ(status.value("percentage").toInt(-1), 0);
        EXPECT_EQ(status.value("tooltip").toString(), s.plainText());
    }
}

TEST(StatusJson, OneLineThatParsesBackWhateverTheTooltipHolds)
{
    const QString reason =
        QStringLiteral("The download failed: \"quoted\" \\ back.\nThere is no earlier copy of DGD.txt.");
    const QByteArray line = kp::statusLine(kp::errorStatusJson(reason));
    // Looks for the raw newline byte. The reason's own newline has to arrive escaped, as a
    // backslash and an n.
    EXPECT_FALSE(line.contains('\n')) << line.constData();
    QJsonParseError error;
    const QJsonObject status = QJsonDocument::fromJson(line, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line.constData();
    EXPECT_EQ(status.value("tooltip").toString(), reason);
    EXPECT_EQ(status.value("class").toString(), QStringLiteral("error"));
    // QJsonObject gives its keys sorted, hence the alphabetical list; comparing it whole also
    // catches an extra key.
    EXPECT_EQ(status.keys(), (QStringList{"class", "percentage", "text", "tooltip"}));
}

} // namespace
