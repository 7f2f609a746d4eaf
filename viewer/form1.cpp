#include "viewer/form1.h"

#include "app/pointerline.h"
#include "app/summary.h"
#include "chart/columnsummary.h"
#include "platform/application.h"
#include "platform/numbers.h"
#include "platform/windowplacement.h"
#include "readout/overlay.h"
#include "readout/readoutstep.h"
#include "readout/readouttext.h"
#include "ui_form1.h"
#include "viewer/historyrunner.h"
#include "viewer/importdialog.h"
#include "viewer/presenter.h"
#include "viewer/spokenreadout.h"
#include "viewer/windowgeometry.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTextDocumentFragment>

namespace {

// Status bar panels of the readout.
constexpr int kPanelX = 0;
constexpr int kPanelY = 1;
constexpr int kPanelTitle = 2;
constexpr int kPanelColor = 3;
const QList<int> kPanelWidths = {70, 70, 150, 100};

// The curves the markers follow: series 0, 1 and 2 of the chart.
constexpr int kFollowedSeries = 3;
// The forecast, Series5, after the markers while one is shown: no marker follows it.
constexpr int kForecastSeries = 4;

// The keyboard cursor walks the K-index curve; Shift moves it a day of three-hour values.
constexpr int kWalkedSeries = 0;
constexpr double kValuesPerDay = 8;

// The reference lines and the markers placed at creation.
constexpr int kReferencePoints = 241;
constexpr double kNormalLevel = 3;
constexpr double kCriticalLevel = 4;

} // namespace

TForm1::TForm1(const ViewerSettings& settings, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), settings_(settings),
      settingsFile_(settings.settingsFile)
{
    ui_->setupUi(this);
    ch = ui_->ch;
    sb = ui_->sb;
    Panel1 = ui_->Panel1;
    Button1 = ui_->Button1;
    Memo1 = ui_->Memo1;
    settingsButton = ui_->settingsButton;
    pointerLine = ui_->pointerLine;
    // One line high whether it says something or not, so the day list below never jumps.
    pointerLine->setMinimumHeight(pointerLine->fontMetrics().height() + 2 * pointerLine->margin());
    sb->setPanelWidths(kPanelWidths);
    loadChartDescription();
    chKeys = new kp::ChartKeyCursor(*ch);
    chKeys->setSeriesIndex(kWalkedSeries);
    chKeys->setLongStep(kValuesPerDay);

    connect(ch, &kp::Chart::mouseMoved, this, &TForm1::chMouseMove);
    connect(ch, &kp::Chart::afterDraw, this, &TForm1::chAfterDraw);
    connect(ch, &kp::Chart::clickSeries, this, &TForm1::chClickSeries);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // F5 presses the load button (a disabled button ignores it, as it ignores a click).
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, Button1,
            &QPushButton::click);
    Button1->setToolTip(QStringLiteral("Download the latest report and show it (F5)"));

    kp::guarded([this] { FormCreate(); });
    // The model starts from the settings file's choices; the presenter takes the reference lines
    // as FormCreate drew them.
    setUpModel();
    setUpHistory();
    setUpWatch();
    present();
    // Where it was when it closed last, on a screen that is still there; else centred when shown.
    centred_ = kp::restoreKeptGeometry(*this, settingsFile_.windowGeometry());
}

TForm1::~TForm1() = default;

QString TForm1::notice() const
{
    return ui_->notice->isHidden() ? QString() : ui_->notice->text();
}

QString TForm1::forecastNotice() const
{
    return ui_->forecastNotice->isHidden() ? QString() : ui_->forecastNotice->text();
}

QString TForm1::summaryText() const
{
    return QTextDocumentFragment::fromHtml(ui_->summary->text()).toPlainText();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    kp::centreOnScreen(*this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    settingsFile_.setWindowGeometry(kp::currentGeometry(*this));
    // Kept watching in the tray: the window only hides, and checks and alerts go on.
    if (!quitting_ && model_.settings.keepInTray && tray_ && tray_->isVisible()) {
        event->ignore();
        hide();
        return;
    }
    // The window does not go while its downloads run: it stops them and waits for the workers.
    stopDownloads();
    apply(kp::downloadsStopped(model_));
    watchTimer_.stop();
    if (tray_)
        tray_->hide();
    QWidget::closeEvent(event);
    emit quitRequested();
}

void TForm1::FormCreate()
{
    for (int i = 0; i < kReferencePoints; ++i) {
        Series2->addValue(kNormalLevel, QString(), clYellow);
        Series3->addValue(kCriticalLevel, QString(), clYellow);
    }
    Series2->setPenWidth(1);
    Series3->setPenWidth(3);
    Series4->addXY(0, 0, QString(), clYellow);
    Series4->addXY(0, 0, QString(), clBlue);
    Series4->addXY(0, 0, QString(), clRed);
    Series4->setTitle(QStringLiteral("Metka"));
    Series2->setTitle(QStringLiteral("Normal"));
    Series3->setTitle(QStringLiteral("Critical"));
    Series1->setTitle(QStringLiteral("Planetary K-indices"));
}

void TForm1::chMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    kp::guarded([&] {
        const kp::FormatSettings& fs = settings_.formatSettings;
        readout_.MouseX = X;
        readout_.MouseY = Y;
        ch->repaintNow();
        const auto showHit = [&](const kp::Series& curve) {
            readout_.HitSeriesTitle = curve.title();
            sb->setPanelText(kPanelTitle, QStringLiteral("Title: ") + readout_.HitSeriesTitle);
            sb->setPanelText(kPanelColor, QStringLiteral("Color: ") + readout_.HitSeriesColor);
        };
        double curveX = 0; // the pointer's X as the K-index curve's pass read it
        for (int i = 0; i < kFollowedSeries; ++i) {
            const kp::ReadoutStep step = kp::readoutStep(*ch, i, *Series4, readout_, fs);
            if (i == kWalkedSeries)
                curveX = step.x;
            if (step.onCurve)
                showHit(*step.series);
            sb->setPanelText(kPanelX, QStringLiteral("X= ") + kp::formatFixed(step.x, fs));
            sb->setPanelText(kPanelY, QStringLiteral("Y= ") + kp::readoutValueText(step.y, fs));
        }
        // The forecast is named when the pointer is on it; it has no marker and no value panel.
        if (Series5 && kp::readoutHit(*ch, kForecastSeries, readout_))
            showHit(*Series5);
        // So are the estimates, found by what they are (their index changes with the forecast's).
        if (kp::LineSeries* estimated = estimatedSeries();
            estimated && kp::readoutHit(*ch, *estimated, readout_))
            showHit(*estimated);
        showPointerLine(X, Y);
        const kp::SpokenReadout spoken = kp::spokenReadout(*Series1, Series5, curveX, fs);
        ch->setAccessibleReadout(spoken.text, spoken.value);
    });
}

void TForm1::showPointerLine(int x, int y)
{
    const QRect plot = ch->plotRect();
    if (!plot.contains(x, y)) {
        pointerLine->clear();
        return;
    }
    const kp::AxisMapper& h = ch->bottomAxis().mapper();
    const kp::XSpan span = kp::columnXSpan(h, x);
    // On a long range the column under the pointer, as the chart summarises it.
    std::optional<kp::PointerColumn> column;
    if (model_.drawn != kp::HistoryRange::Report && span.to - span.from > kp::kColumnSummaryPoints) {
        const kp::ColumnSummary summary = kp::summariseColumn(*Series1, h, x);
        column = kp::PointerColumn{summary.first, summary.end, summary.count, summary.mean, summary.highest};
    }
    pointerLine->setText(kp::pointerLineText(model_, span.from, span.to, column, settings_.formatSettings));
}

void TForm1::chAfterDraw(kp::Canvas& canvas)
{
    kp::guarded([&] {
        if (!kp::beginOverlay(canvas, readout_))
            return;
        kp::drawRightTick(canvas, readout_);
        kp::drawOverlayTexts(canvas, readout_);
    });
}

void TForm1::chClickSeries(kp::Series* Series, int ValueIndex, Qt::MouseButton, Qt::KeyboardModifiers, int,
                           int)
{
    kp::guarded([&] {
        sb->setPanelText(kPanelTitle, QStringLiteral("Title: ") + Series->name());
        sb->setPanelText(kPanelColor,
                         QStringLiteral("Color: ") + kp::colorToString(Series->colorAt(ValueIndex)));
    });
}

void TForm1::Button1Click()
{
    kp::guarded([&] { apply(kp::pressed(model_)); });
}
