// The chart of the kpviewer window as its form description holds it: the chart's look, the
// axes, and the four series in their order (the readout addresses them by index).
#include "readout/readoutchart.h"
#include "viewer/form1.h"

namespace {
const QStringList kTitle = {QStringLiteral("График геомагнитной активности за последние 30 дней"),
                            QStringLiteral("Planetary K-indices")};
} // namespace

void TForm1::loadChartDescription()
{
    ch->setFormatSettings(settings_.formatSettings);
    kp::applyReadoutChartLook(*ch);
    ch->setTitle(kTitle);

    Series1 = kp::addNamedSeries<kp::LineSeries>(*ch, "Series1", clLime);
    Series2 = kp::addNamedSeries<kp::LineSeries>(*ch, "Series2", clYellow);
    Series3 = kp::addNamedSeries<kp::LineSeries>(*ch, "Series3", clRed);
    Series4 = kp::addNamedSeries<kp::PointSeries>(*ch, "Series4", clRed);
}
