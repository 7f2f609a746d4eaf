// The chart of the kpviewer window as its form description holds it: the chart's look, the
// axes, and the four series in their order (the readout addresses them by index).
#include "viewer/form1.h"

#include <QFont>

namespace {

const QStringList kTitle = {QStringLiteral("График геомагнитной активности за последние 30 дней"),
                            QStringLiteral("Planetary K-indices")};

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
    ch->setFormatSettings(settings_.formatSettings);
    ch->setBackgroundColor(clBlack);
    ch->setView3D(false);
    ch->setBackWallClear(true);
    ch->setTitle(kTitle);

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
    ch->bottomAxis().setExactDateTime(true);

    Series1 = addSeries<kp::LineSeries>(ch, "Series1", clLime);
    Series2 = addSeries<kp::LineSeries>(ch, "Series2", clYellow);
    Series3 = addSeries<kp::LineSeries>(ch, "Series3", clRed);
    Series4 = addSeries<kp::PointSeries>(ch, "Series4", clRed);
}
