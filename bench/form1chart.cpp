// The chart of the cursorbench window as its form description holds it: the chart's look, the
// axes, and the four series in their order (the readout addresses them by index).
#include "bench/form1.h"

#include <QFont>

namespace {

QFont arial11()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

template <class S> S* addSeries(kp::Chart* chart, const char* name, TColor color)
{
    auto series = std::make_unique<S>();
    series->setName(QLatin1String(name));
    series->setSeriesColor(color);
    return chart->addSeries(std::move(series));
}

} // namespace

void TForm1::loadChartDescription()
{
    ch->setFormatSettings(formatSettings_);
    ch->setBackgroundColor(clBlack);
    ch->setView3D(false);
    ch->setBackWallClear(true);
    ch->setTitle({QStringLiteral("111")});

    for (kp::Axis* axis : {&ch->bottomAxis(), &ch->leftAxis()}) {
        axis->setAxisColor(clSilver);
        axis->setAxisWidth(1);
        axis->setLabelsFont(arial11(), clWhite);
    }
    ch->leftAxis().setLabelsAngle(90);
    ch->leftAxis().setTickLength(0);
    ch->leftAxis().setTicksWidth(2);
    ch->leftAxis().setTicksInnerWidth(2);
    ch->leftAxis().setTitleFont(arial11(), clWhite);

    Series1 = addSeries<kp::LineSeries>(ch, "Series1", clRed);
    Series2 = addSeries<kp::LineSeries>(ch, "Series2", clGreen);
    Series3 = addSeries<kp::LineSeries>(ch, "Series3", clYellow);
    Series4 = addSeries<kp::PointSeries>(ch, "Series4", clBlue);
}
