// The cursorbench window: a chart of three demo curves (4 sin 4x, 4 sin x, 4 cos x, x in
// degrees) with three cursor markers, and the status bar of the bench's readout.
#pragma once

#include "chart/chart.h"
#include "chart/chartkeycursor.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "platform/formatsettings.h"
#include "platform/statusbar.h"
#include "readout/readoutstate.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(const kp::FormatSettings& formatSettings = kp::FormatSettings::system(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's components, named as in its form description.
    kp::Chart* ch;
    kp::StatusBar* sb;
    kp::LineSeries* Series1;
    kp::LineSeries* Series2;
    kp::LineSeries* Series3;
    kp::PointSeries* Series4;
    // The chart's keyboard cursor: Left and Right walk Series1 point by point, with Shift 30
    // degrees, Home and End to its first and last point shown; each move runs chMouseMove as a
    // pointer at the point's pixel.
    kp::ChartKeyCursor* chKeys;

    // Handlers, bound to their components' events when the window is made.
    void chMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void chAfterDraw(kp::Canvas& canvas);
    void FormCreate();
    void chClickSeries(kp::Series* Series, int ValueIndex, Qt::MouseButton Button,
                       Qt::KeyboardModifiers Shift, int X, int Y);

    const kp::ReadoutState& readoutState() const { return readout_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The chart's static settings and series, as the form description holds them.
    void loadChartDescription();

    std::unique_ptr<Ui::TForm1> ui_;
    kp::FormatSettings formatSettings_;
    kp::ReadoutState readout_;
    bool centred_ = false;
};
