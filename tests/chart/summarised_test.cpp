// A long curve drawn for reading: a made-up record of three-hour values over decades (a quiet
// stretch without storms, a stormy one, a run of missing values) drawn with column means and
// highest-value marks. At the full range in the window's design size the stormy years' columns
// carry the storm colours and the quiet years' do not, most of the plot stays background, each
// column's mean lies on the drawn line, and the hit test follows that line; zoomed in to less than
// the span a column, the values are drawn as before. The bottom axis' calendar labels stand clear
// of each other at every range.
#include "chart/calendarticks.h"
#include "chart/chartpainter.h"
#include "chart/columnsummary.h"
#include "chart/summarisedline.h"
#include "tests/chart/chartfixture.h"

#include <QDateTime>
#include <QFontMetrics>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace {

constexpr int kPerDay = 8; // three-hour values
constexpr int kFirstYear = 1932;
constexpr int kLastYear = 2025;
constexpr double kSummarySpan = kPerDay / 2.0; // half a day of X
// The made-up record's stretches, in years.
constexpr int kGapFrom = 1941, kGapTo = 1945;
constexpr int kQuietFrom = 1962, kQuietTo = 1967;
constexpr int kStormyFrom = 1989, kStormyTo = 1992;
constexpr double kStormLevel = 5; // from here on a value is a storm (G1)

const QColor kStormColor(255, 140, 0);
const QColor kSevereColor(255, 40, 40);

QColor stormColor(double highest)
{
    if (highest >= 7)
        return kSevereColor;
    return highest >= kStormLevel ? kStormColor : QColor();
}

int indexOfYear(int year)
{
    return int(QDate(kFirstYear, 1, 1).daysTo(QDate(year, 1, 1))) * kPerDay;
}

// Values in thirds: a mean that follows an eleven-year cycle, storms now and then at its height;
// none in the quiet stretch, many in the stormy one; nothing stored for the gap.
std::vector<double> madeUpRecord()
{
    std::mt19937 random(1859);
    std::exponential_distribution<double> calm(1.0);
    std::uniform_real_distribution<double> unit(0, 1);
    const int n = indexOfYear(kLastYear + 1);
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double year = kFirstYear + double(i) / (kPerDay * 365.25);
        const double cycle = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * (year - kFirstYear) / 11.0);
        double v = std::min(3.67, (0.8 + 1.2 * cycle) * calm(random));
        const bool quiet = year >= kQuietFrom && year < kQuietTo;
        const bool stormy = year >= kStormyFrom && year < kStormyTo;
        const double storms = stormy ? 0.05 : quiet ? 0.0 : 0.002 * cycle;
        if (unit(random) < storms)
            v = kStormLevel + 4 * unit(random);
        v = std::round(v * 3) / 3;
        if (year >= kGapFrom && year < kGapTo)
            v = std::nan("");
        y[std::size_t(i)] = std::min(v, 9.0);
    }
    return y;
}

struct RecordChart : kptest::OneLineChart
{
    explicit RecordChart(bool summarised) : OneLineChart({})
    {
        std::vector<double> y = madeUpRecord();
        std::vector<double> x(y.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = double(i);
        line->setPoints(std::move(x), std::move(y), clLime);
        if (summarised)
            line->setSummarised(kSummarySpan, stormColor);
    }
};

bool isBackground(QRgb rgb)
{
    return qRed(rgb) == 0 && qGreen(rgb) == 0 && qBlue(rgb) == 0;
}

// The plot's pixel columns [from, to) of X in [first, end).
std::pair<int, int> columnsOf(const kp::Chart& chart, int first, int end)
{
    return {chart.bottomAxis().calcPosValue(first) + 1, chart.bottomAxis().calcPosValue(end) - 1};
}

bool columnHas(const QImage& image, const QRect& plot, int x, const QColor& color)
{
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        if (image.pixel(x, y) == color.rgb())
            return true;
    }
    return false;
}

double colourShare(const QImage& image, const QRect& plot)
{
    int coloured = 0;
    for (int y = plot.top() + 1; y < plot.bottom(); ++y) {
        for (int x = plot.left() + 1; x < plot.right(); ++x)
            coloured += isBackground(image.pixel(x, y)) ? 0 : 1;
    }
    return double(coloured) / double((plot.width() - 2) * (plot.height() - 2));
}

TEST(Summarised, StormyYearsInStormColoursQuietOnesNotMostOfThePlotBackground)
{
    RecordChart plain(false);
    RecordChart summarised(true);
    const QImage before = plain.chart.renderImage();
    const QImage drawn = summarised.chart.renderImage();
    const QRect plot = summarised.chart.plotRect();
    ASSERT_TRUE(kp::drawnSummarised(*summarised.line, summarised.chart.bottomAxis().mapper()));

    // Every column's lowest and highest fill most of the plot; means and marks leave it background.
    EXPECT_GT(colourShare(before, plot), 1.0 / 3) << "the made-up record should fill the plain drawing";
    EXPECT_LE(colourShare(drawn, plot), 1.0 / 3);

    const auto [quietLeft, quietRight] =
        columnsOf(summarised.chart, indexOfYear(kQuietFrom), indexOfYear(kQuietTo));
    const auto [stormyLeft, stormyRight] =
        columnsOf(summarised.chart, indexOfYear(kStormyFrom), indexOfYear(kStormyTo));
    ASSERT_LT(quietLeft, quietRight);
    ASSERT_LT(stormyLeft, stormyRight);
    for (int x = quietLeft; x <= quietRight; ++x) {
        EXPECT_FALSE(columnHas(drawn, plot, x, kStormColor) || columnHas(drawn, plot, x, kSevereColor))
            << "a quiet column in a storm colour at " << x;
        EXPECT_TRUE(columnHas(drawn, plot, x, QColor(Qt::green)))
            << "a quiet column without its line at " << x;
    }
    int stormyColumns = 0;
    for (int x = stormyLeft; x <= stormyRight; ++x)
        stormyColumns += columnHas(drawn, plot, x, kStormColor) || columnHas(drawn, plot, x, kSevereColor);
    EXPECT_EQ(stormyColumns, stormyRight - stormyLeft + 1) << "stormy columns without a storm colour";
    // The gap: nothing drawn over the years without values.
    const auto [gapLeft, gapRight] = columnsOf(summarised.chart, indexOfYear(kGapFrom), indexOfYear(kGapTo));
    for (int x = gapLeft + 1; x < gapRight; ++x) {
        for (int y = plot.top() + 1; y < plot.bottom(); ++y)
            ASSERT_TRUE(isBackground(drawn.pixel(x, y))) << "drawn in the gap at " << x << ", " << y;
    }
}

TEST(Summarised, TheMeanIsTheLineAndTheHitTestFollowsIt)
{
    RecordChart summarised(true);
    const QImage drawn = summarised.chart.renderImage();
    const kp::AxisMapper& h = summarised.chart.bottomAxis().mapper();
    const kp::AxisMapper& v = summarised.chart.leftAxis().mapper();
    const QRect plot = summarised.chart.plotRect();
    int hits = 0;
    for (int x = plot.left() + 2; x < plot.right() - 1; x += 5) {
        const kp::ColumnSummary c = kp::summariseColumn(*summarised.line, h, x);
        if (c.count == 0)
            continue;
        const QPoint mean(x, v.toPixel(c.mean));
        EXPECT_EQ(drawn.pixel(mean), QColor(Qt::green).rgb()) << "no line at the mean of column " << x;
        EXPECT_EQ(summarised.chart.hitTestAt(*summarised.line, mean), c.first) << x;
        ++hits;
        // The highest value's row is not on the line where it stands well clear of both neighbours'
        // means.
        const int high = v.toPixel(c.highest);
        const kp::ColumnSummary l = kp::summariseColumn(*summarised.line, h, x - 1);
        const kp::ColumnSummary r = kp::summariseColumn(*summarised.line, h, x + 1);
        const int lowestMeanRow = std::min({mean.y(), v.toPixel(l.mean), v.toPixel(r.mean)});
        if (l.count > 0 && r.count > 0 && high < lowestMeanRow - 2) {
            EXPECT_EQ(summarised.chart.hitTestAt(*summarised.line, QPoint(x, high)), -1) << x;
        }
    }
    EXPECT_GT(hits, 50);
}

TEST(Summarised, ZoomedInBelowTheSpanTheValuesAreDrawnAsBefore)
{
    RecordChart plain(false);
    RecordChart summarised(true);
    // Ten days over the plot: a column holds well under half a day.
    const double from = indexOfYear(kStormyFrom);
    for (kp::Chart* chart : {&plain.chart, &summarised.chart})
        chart->bottomAxis().setMinMax(from, from + 10 * kPerDay);
    ASSERT_FALSE(kp::drawnSummarised(*summarised.line, summarised.chart.bottomAxis().mapper()));
    EXPECT_TRUE(summarised.chart.renderImage() == plain.chart.renderImage());
    // And back out: summarised again, and not what the plain drawing shows.
    for (kp::Chart* chart : {&plain.chart, &summarised.chart})
        chart->undoZoom();
    EXPECT_FALSE(summarised.chart.renderImage() == plain.chart.renderImage());
}

TEST(Summarised, CalendarLabelsStandClearAtEveryRange)
{
    RecordChart chart(true);
    const qint64 origin = QDateTime(QDate(kFirstYear, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    chart.chart.bottomAxis().setCalendar({origin, 3.0 * 3600});
    chart.chart.renderImage();
    const QFontMetrics metrics(chart.chart.bottomAxis().look().labelsFont);
    const double end = chart.line->count() - 1;
    // All, a year, a month, a few days, a day.
    for (double span : {end, 365.0 * kPerDay, 30.0 * kPerDay, 4.0 * kPerDay, 1.0 * kPerDay}) {
        chart.chart.bottomAxis().setMinMax(end - span, end);
        QImage image = chart.chart.renderImage();
        kp::ChartLayout layout;
        layout.size = chart.chart.size();
        layout.plot = chart.chart.plotRect();
        const std::vector<kp::AxisLabel> labels =
            kp::bottomAxisLabels(chart.chart.bottomAxis(), {}, layout, image);
        ASSERT_GE(labels.size(), 2u) << span;
        for (std::size_t k = 1; k < labels.size(); ++k) {
            const int leftEnd = labels[k - 1].pixel + metrics.horizontalAdvance(labels[k - 1].text) / 2;
            const int rightStart = labels[k].pixel - metrics.horizontalAdvance(labels[k].text) / 2;
            EXPECT_LT(leftEnd, rightStart) << span << ": " << labels[k - 1].text.toStdString() << " and "
                                           << labels[k].text.toStdString();
        }
        if (span == end) {
            EXPECT_EQ(labels.front().text.size(), 4)
                << "years over decades, not " << labels.front().text.toStdString();
        }
    }
}

} // namespace
