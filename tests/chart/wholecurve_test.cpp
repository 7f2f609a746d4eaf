// A long curve given whole on a chart: drawn exactly as the same points added one by one with
// their labels, at its full extent and zoomed in, while its labels are made only for the few the
// bottom axis reads, not one a point.
#include "tests/chart/chartfixture.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 277'000;

// A label like the history's: a day and an hour of three-hour steps.
QString momentLabel(int i)
{
    return QDate(1932, 1, 1).addDays(i / 8).toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral(" %1:00").arg((i % 8) * 3, 2, 10, QLatin1Char('0'));
}

std::vector<double> values()
{
    std::vector<double> y;
    y.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
        y.push_back(i % 40'000 < 6'000 ? std::nan("") : double((qint64(i) * 7919) % 28) / 3);
    return y;
}

TEST(WholeCurve, DrawnAsPointsAddedOneByOneWithLabelsMadeWhenRead)
{
    const std::vector<double> y = values();
    kptest::OneLineChart added({});
    for (int i = 0; i < kPoints; ++i)
        added.line->addValue(y[std::size_t(i)], momentLabel(i), clLime);

    kptest::OneLineChart whole({});
    std::vector<double> x(kPoints);
    for (int i = 0; i < kPoints; ++i)
        x[std::size_t(i)] = i;
    int made = 0;
    whole.line->setPoints(std::move(x), y, clLime, [&made](int i) {
        ++made;
        return momentLabel(i);
    });

    // The whole curve, then zoomed in to a few hundred points, where every column has its own.
    for (const auto& [from, to] : {std::pair{-1.0, -1.0}, std::pair{200'000.0, 200'300.0}}) {
        SCOPED_TRACE(from);
        for (kp::Chart* chart : {&added.chart, &whole.chart}) {
            if (from >= 0)
                chart->bottomAxis().setMinMax(from, to);
        }
        made = 0;
        const QImage expected = added.chart.renderImage();
        const QImage drawn = whole.chart.renderImage();
        EXPECT_TRUE(drawn == expected) << "the curve given whole is drawn otherwise";
        EXPECT_GT(made, 0) << "no label was read";
        EXPECT_LT(made, 4 * kptest::kChartWidth) << "labels made for more than the axis reads";
    }
}

} // namespace
