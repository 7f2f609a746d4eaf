// The chart of the cursorbench window as its form description holds it: the chart's look, the
// axes, and the four series in their order (the readout addresses them by index).
#include "bench/form1.h"
#include "readout/readoutchart.h"

void TForm1::loadChartDescription()
{
    ch->setFormatSettings(formatSettings_);
    kp::applyReadoutChartLook(*ch);
    ch->setTitle({QStringLiteral("111")});

    Series1 = kp::addNamedSeries<kp::LineSeries>(*ch, "Series1", clRed);
    Series2 = kp::addNamedSeries<kp::LineSeries>(*ch, "Series2", clGreen);
    Series3 = kp::addNamedSeries<kp::LineSeries>(*ch, "Series3", clYellow);
    Series4 = kp::addNamedSeries<kp::PointSeries>(*ch, "Series4", clBlue);
}
