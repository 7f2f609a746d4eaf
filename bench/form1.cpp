/*
 * Shows three demo curves and reads out the point under the mouse or the keyboard cursor. The
 * constructor builds the form, the series and the key cursor, connects the chart's signals, and
 * adds the data last. A pointer move stores its position in readout_, repaints, and then takes one
 * readout step per curve to fill the status bar. The handler after drawing paints the cross lines
 * and texts from that same readout_, while a click writes the panels straight from the clicked
 * point.
 */
#include "bench/form1.h"

#include "platform/application.h"
#include "platform/numbers.h"
#include "platform/windowplacement.h"
#include "readout/overlay.h"
#include "readout/readoutstep.h"
#include "ui_form1.h"

#include <QStringList>
#include <cmath>
#include <numbers>

namespace {

// Status bar panels; the last one is never written.
constexpr int kPanelX = 0;
constexpr int kPanelY = 1;
constexpr int kPanelTitle = 2;
constexpr int kPanelColor = 3;
const QList<int> kPanelWidths = {70, 70, 100, 100, 50};

constexpr int kFollowedSeries = 3; // series 0, 1 and 2; the markers are Series4

// The demo curves: X = 0 to 300, angles in degrees, amplitude 4.
constexpr int kDemoLast = 300;
constexpr double kAmplitude = 4;

// The keyboard cursor walks Series1; Shift moves it this many degrees.
constexpr int kWalkedSeries = 0;
constexpr double kLongStepDegrees = 30;

// The broken vertical line leaves this many rows free above and below the pointer.
constexpr int kVerticalGap = 20;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

} // namespace

TForm1::TForm1(const kp::FormatSettings& formatSettings, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), formatSettings_(formatSettings)
{
    ui_->setupUi(this);
    ch = ui_->ch;
    sb = ui_->sb;
    sb->setPanelWidths(kPanelWidths);
    // This creates Series1 to Series4, so it needs ch set and must run before FormCreate(), which
    // uses those pointers unchecked.
    loadChartDescription();
    chKeys = new kp::ChartKeyCursor(*ch);
    chKeys->setSeriesIndex(kWalkedSeries);
    chKeys->setLongStep(kLongStepDegrees);

    connect(ch, &kp::Chart::mouseMoved, this, &TForm1::chMouseMove);
    connect(ch, &kp::Chart::afterDraw, this, &TForm1::chAfterDraw);
    connect(ch, &kp::Chart::clickSeries, this, &TForm1::chClickSeries);

    kp::guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// Centres on the first show only, so a window hidden and shown again keeps the place the user gave
// it.
void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    kp::centreOnScreen(*this);
}

// Each curve gets 301 points whose X is both the angle in degrees and the point's index. At i =
// 90, Series1 is back at 0 (sin 360), Series2 is at its peak of 4 and Series3 crosses 0.
void TForm1::FormCreate()
{
    for (int i = 0; i <= kDemoLast; ++i) {
        Series1->addXY(i, kAmplitude * std::sin(radians(4.0 * i)), QString(), clDefault);
        Series2->addXY(i, kAmplitude * std::sin(radians(i)), QString(), clDefault);
        Series3->addXY(i, kAmplitude * std::cos(radians(i)), QString(), clDefault);
    }
    Series1->setPenWidth(2);
    Series3->setPenWidth(3);
    // One marker per followed curve, in the order and colours of Series1 to Series3, all starting
    // at the origin.
    Series4->addXY(0, 0, QString(), clRed);
    Series4->addXY(0, 0, QString(), clGreen);
    Series4->addXY(0, 0, QString(), clYellow);
    Series4->setTitle(QStringLiteral("Metka"));
}

void TForm1::chMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    kp::guarded([&] {
        readout_.MouseX = X;
        readout_.MouseY = Y;
        // The position has to be in readout_ before this, since chAfterDraw() takes the lines'
        // place from there.
        ch->repaintNow();
        for (int i = 0; i < kFollowedSeries; ++i) {
            const kp::ReadoutStep step = kp::readoutStep(*ch, i, *Series4, readout_, formatSettings_);
            sb->setPanelText(kPanelX, QStringLiteral("X= ") + readout_.CursorXLabel);
            sb->setPanelText(kPanelY, QStringLiteral("Y= ") + readout_.CursorYLabel);
            // X and Y are rewritten on each pass, but title and colour only for a curve that is
            // hit. With several hits the highest index stays, and with none the panels keep their
            // earlier texts.
            if (step.onCurve) {
                readout_.HitSeriesTitle = step.series->name();
                sb->setPanelText(kPanelTitle, QStringLiteral("Title: ") + readout_.HitSeriesTitle);
                sb->setPanelText(kPanelColor, QStringLiteral("Color: ") + readout_.HitSeriesColor);
            }
        }
        // Read out as the status bar shows it; its number is the pointer's vertical value.
        QStringList panels;
        for (const int panel : {kPanelX, kPanelY, kPanelTitle, kPanelColor}) {
            if (!sb->panelText(panel).isEmpty())
                panels << sb->panelText(panel);
        }
        ch->setAccessibleReadout(panels.join(QStringLiteral(", ")), ch->leftAxis().calcPosPoint(Y));
    });
}

// With the pointer at y = 100, the vertical line runs from 0 to 80 and from 120 to the chart's
// bottom. When beginOverlay() returns false, nothing is drawn.
void TForm1::chAfterDraw(kp::Canvas& canvas)
{
    kp::guarded([&] {
        if (!kp::beginOverlay(canvas, readout_))
            return;
        const int x = readout_.MouseX;
        const int y = readout_.MouseY;
        canvas.moveTo(x, 0);
        canvas.lineTo(x, y - kVerticalGap);
        canvas.moveTo(x, y + kVerticalGap);
        canvas.lineTo(x, ch->height());
        canvas.moveTo(x - kp::kLeftTickFar, y);
        canvas.lineTo(x - kp::kTickNear, y);
        kp::drawRightTick(canvas, readout_);
        kp::drawOverlayTexts(canvas, readout_);
    });
}

// The numbers are the point's stored values, not the pointer's position. readout_ is left alone,
// so the next pointer move writes its own X and Y over these.
void TForm1::chClickSeries(kp::Series* Series, int ValueIndex, Qt::MouseButton, Qt::KeyboardModifiers, int,
                           int)
{
    kp::guarded([&] {
        const kp::FormatSettings& fs = formatSettings_;
        sb->setPanelText(kPanelX, QStringLiteral("X= ") + kp::formatFixed(Series->x(ValueIndex), fs));
        sb->setPanelText(kPanelY, QStringLiteral("Y= ") + kp::formatFixed(Series->y(ValueIndex), fs));
        sb->setPanelText(kPanelTitle, QStringLiteral("Title: ") + Series->name());
        sb->setPanelText(kPanelColor,
                         QStringLiteral("Color: ") + kp::colorToString(Series->colorAt(ValueIndex)));
    });
}
