#include "viewer/form1.h"

#include "app/reportdownload.h"
#include "app/summary.h"
#include "platform/application.h"
#include "platform/escapedtext.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/windowplacement.h"
#include "readout/overlay.h"
#include "readout/readoutstep.h"
#include "readout/readouttext.h"
#include "report/issuetime.h"
#include "ui_form1.h"
#include "viewer/form1history.h"
#include "viewer/summaryview.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTextDocumentFragment>
#include <limits>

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

// The reference lines and the markers placed at creation.
constexpr int kReferencePoints = 241;
constexpr double kNormalLevel = 3;
constexpr double kCriticalLevel = 4;

// The notice's looks: a failure stands out, a note on how the report came does not.
const QString kFailureNoticeStyle = QStringLiteral("background: #fff3c4; color: #3a2a00;");
const QString kQuietNoticeStyle = QStringLiteral("background: #eef1f4; color: #3c4650;");

} // namespace

TForm1::TForm1(const ViewerSettings& settings, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), settings_(settings),
      settingsFile_(settings.settingsFile), watch_(settingsFile_.watchSettings()),
      newestValue_(std::numeric_limits<double>::quiet_NaN())
{
    ui_->setupUi(this);
    ch = ui_->ch;
    sb = ui_->sb;
    Panel1 = ui_->Panel1;
    Button1 = ui_->Button1;
    Memo1 = ui_->Memo1;
    settingsButton = ui_->settingsButton;
    sb->setPanelWidths(kPanelWidths);
    loadChartDescription();

    connect(ch, &kp::Chart::mouseMoved, this, &TForm1::chMouseMove);
    connect(ch, &kp::Chart::afterDraw, this, &TForm1::chAfterDraw);
    connect(ch, &kp::Chart::clickSeries, this, &TForm1::chClickSeries);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(&download_, &kp::Download::finished, this, &TForm1::downloadFinished);
    // F5 presses the load button (a disabled button ignores it, as it ignores a click).
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, Button1,
            &QPushButton::click);
    Button1->setToolTip(QStringLiteral("Download the latest report and show it (F5)"));
    ui_->summary->setText(kp::idleSummaryText());

    kp::guarded([this] { FormCreate(); });
    // The forecast notes the reference lines as FormCreate drew them, before a longer range shown
    // at start redraws them.
    setUpForecast();
    setUpHistory();
    setUpWatch();
}

TForm1::~TForm1() = default;

QString TForm1::notice() const
{
    return ui_->notice->isHidden() ? QString() : ui_->notice->text();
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
    // Kept watching in the tray: the window only hides, and checks and alerts go on.
    if (!quitting_ && watch_.keepInTray && tray_ && tray_->isVisible()) {
        event->ignore();
        hide();
        return;
    }
    // The window does not go while its downloads run: it stops them and waits for the workers.
    stopForecast();
    if (download_.isRunning()) {
        download_.cancel();
        download_.wait();
    }
    if (downloading_)
        endBusy();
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
        for (int i = 0; i < kFollowedSeries; ++i) {
            const kp::ReadoutStep step = kp::readoutStep(*ch, i, *Series4, readout_, fs);
            if (step.onCurve)
                showHit(*step.series);
            sb->setPanelText(kPanelX, QStringLiteral("X= ") + kp::formatFixed(step.x, fs));
            sb->setPanelText(kPanelY, QStringLiteral("Y= ") + kp::readoutValueText(step.y, fs));
        }
        // The forecast is named when the pointer is on it; it has no marker and no value panel.
        if (Series5 && kp::readoutHit(*ch, kForecastSeries, readout_))
            showHit(*Series5);
    });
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
    kp::guarded([&] { startDownload(false); });
}

bool TForm1::startDownload(bool scheduled)
{
    // One download at a time: a press during a scheduled check starts nothing.
    if (downloading_)
        return false;
    // The download blocks for up to minutes: it runs on the download's worker thread, and the
    // press goes on here, on the window thread, once it has ended.
    const auto job = [source = settings_.source, localFile = settings_.localFile,
                      clock = settings_.clock](const kp::CancelToken* cancel) {
        return kp::downloadReport(source, localFile, clock, cancel);
    };
    if (!download_.start(job))
        return false;
    downloading_ = true;
    scheduledCheck_ = scheduled;
    issueBeforeCheck_ = shownIssue_;
    reportBeforeCheck_ = summary_.has_value();
    Button1->setEnabled(false);
    if (!scheduled) {
        setNotice(QString());
        setCursor(Qt::BusyCursor);
        // The text area sets its own I-beam; it shows the busy cursor too while the press runs.
        memoCursor_ = Memo1->viewport()->cursor();
        Memo1->viewport()->setCursor(Qt::BusyCursor);
    }
    refreshSummary();
    return true;
}

void TForm1::endBusy()
{
    downloading_ = false;
    Button1->setEnabled(true);
    if (!scheduledCheck_) {
        unsetCursor();
        Memo1->viewport()->setCursor(memoCursor_);
    }
}

void TForm1::downloadFinished(const kp::FetchOutcome& outcome)
{
    const bool scheduled = scheduledCheck_;
    endBusy();
    if (scheduled)
        scheduledCheckFinished(outcome);
    else
        pressFinished(outcome);
    emit loadFinished();
}

void TForm1::pressFinished(const kp::FetchOutcome& outcome)
{
    bool shown = false;
    kp::guarded([&] {
        const kp::Notice notice =
            kp::downloadNotice(outcome, kp::copyState(settings_.localFile), settings_.formatSettings);
        setNotice(notice.text, notice.style);
        shown = loadLocalReport(notice.style == kp::NoticeStyle::Failure);
    });
    // Only a report that came from the network and was read whole counts as a successful check.
    checkEnded(outcome.ok() && shown);
}

bool TForm1::loadLocalReport(bool noticeIssueTime)
{
    // A file that cannot be read changes nothing shown; a refused date shows the days before it.
    const kp::LoadedReport loaded =
        kp::readReportCopy(settings_.localFile, settings_.formatSettings, kp::currentYear(settings_.clock));
    if (!loaded.read)
        throw kp::Failure(loaded.failure);
    if (noticeIssueTime)
        setNotice(ui_->notice->text() + kp::copyIssueLine(loaded.bytes, settings_.formatSettings));
    showLoaded(loaded);
    if (!loaded.whole())
        throw kp::Failure(loaded.failure);
    return true;
}

void TForm1::showLoaded(const kp::LoadedReport& loaded)
{
    showReport(loaded.content);
    // While a longer range is shown, the report just drawn is kept for the return to 30 days at
    // once: the forecast after it draws the longer range again over it.
    reportViewChanged();
    showSummary(loaded.bytes, loaded.content);
    if (loaded.whole())
        considerAlert(loaded.content.points);
    forecastAfterReport(loaded.content.points);
    historyAfterLoad(loaded);
}

void TForm1::showReport(const kp::ReportContent& content)
{
    Series1->clear();
    for (const kp::KIndexPoint& point : content.points)
        Series1->addValue(point.y, point.label, point.color);
    Memo1->setPlainText(content.dayLines.join(QLatin1Char('\n')));
}

void TForm1::showSummary(QByteArrayView bytes, const kp::ReportContent& content)
{
    summary_ = kp::buildSummary(bytes, content.points, settings_.clock(), settings_.formatSettings);
    shownIssue_ = kp::reportIssueTime(bytes);
    const std::optional<std::size_t> newest = kp::latestKnownIndex(content.points);
    newestValue_ = newest ? content.points[*newest].y : std::numeric_limits<double>::quiet_NaN();
    refreshSummary();
}

void TForm1::setNotice(const QString& text, kp::NoticeStyle style)
{
    ui_->notice->setStyleSheet(style == kp::NoticeStyle::Quiet ? kQuietNoticeStyle : kFailureNoticeStyle);
    // Plain text (the form says so): a server's words in a reason never read as markup.
    ui_->notice->setText(kp::escapedControls(text, kp::LineBreaks::Kept));
    ui_->notice->setVisible(!text.isEmpty());
    noticeStyle_ = text.isEmpty() ? kp::NoticeStyle::None : style;
}
