// The kpviewer window: the chart of the planetary K-index with its reference lines and cursor
// markers, the day list, the load button, and the status bar of the cursor readout. After the
// first load it keeps watch: checks on the report's cadence, alerts when a storm begins, a tray
// icon where the desktop has a tray, and the settings dialog for these choices. After each report
// it shows NOAA's three-day forecast after the measured values, as a fifth series. It keeps every
// report in the local history, shows the history's last year or all of it instead of the report's
// 30 days, imports GFZ Potsdam's record since 1932, and exports the chart and the values.
//
// The window is wiring: what it shows is one model (app/viewermodel.h) that only the transitions
// of app/transitions.h change; events come in (a press, the clock's tick, a download, a forecast,
// a history read, a choice), the transition's effects are carried out (form1model.cpp), and the
// presenter (viewer/presenter.h) draws the model. Its files: form1.cpp the form and its handlers,
// form1chart.cpp the chart's description, form1model.cpp the model's effects, form1watch.cpp the
// schedule's tick, the settings dialog and the tray, form1history.cpp the range choice, the
// record's import and the exports.
#pragma once

#include "app/alert.h"
#include "app/historyimport.h"
#include "app/historyrange.h"
#include "app/notifier.h"
#include "app/settings.h"
#include "app/shownhistory.h"
#include "app/transitions.h"
#include "app/viewermodel.h"
#include "chart/chart.h"
#include "chart/chartkeycursor.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "fetch/download.h"
#include "fetch/downloadsource.h"
#include "platform/clock.h"
#include "platform/formatsettings.h"
#include "platform/panel.h"
#include "platform/statusbar.h"
#include "readout/readoutstate.h"
#include "store/historypath.h"
#include "transfer/backgroundjob.h"
#include "viewer/chartexport.h"

#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace kp {
class HistoryRunner;
class ImportDialog;
class RangeChoice;
class ViewerPresenter;
} // namespace kp

namespace Ui {
class TForm1;
}

// The schedule's clock is looked at this often (at least once a minute, so a machine that slept
// through a slot checks soon after it wakes).
constexpr int kWatchTickMs = 60 * 1000;

// A random spread after a slot, 0 to kp::kMaxSpreadSeconds.
int randomSpreadSeconds();

// Where a press fetches the report (and the forecast) from, where the now sources come from, and
// what it reads. The defaults are the
// build settings, the user's locale, the system's clock, the user's settings file and history, and
// the file dialog; tests point the window at a local server, choose the locale, set the time, the
// settings file, the history and the spread, answer the file dialog, and call checkSchedule()
// themselves.
struct ViewerSettings
{
    kp::DownloadSource source = kp::builtInReportSource();           // FTP, then HTTPS
    kp::DownloadSource forecastSource = kp::builtInForecastSource(); // HTTPS; no way: none fetched
    kp::NowSources nowSources = kp::builtInNowSources(); // HTTPS each; none with an address: none fetched
    QString localFile = QStringLiteral("DGD.txt");
    kp::FormatSettings formatSettings = kp::FormatSettings::system();
    kp::Clock clock = kp::systemClock();
    QString settingsFile = kp::defaultSettingsPath();
    std::function<int()> spreadSeconds = randomSpreadSeconds;
    int watchTickMs = kWatchTickMs;
    QString historyPath = kp::defaultHistoryPath();
    kp::DownloadSource historySource = kp::builtInHistorySource(); // GFZ Potsdam's record
    kp::SaveFileAsker saveFileName = kp::askSaveFileName;          // where an export goes
};

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(const ViewerSettings& settings = ViewerSettings(), QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's components, named as in its form description.
    kp::Chart* ch;
    kp::StatusBar* sb;
    kp::LineSeries* Series1;
    kp::PointSeries* Series4;
    kp::Panel* Panel1;
    QPushButton* Button1;
    QPlainTextEdit* Memo1;
    kp::LineSeries* Series2;
    kp::LineSeries* Series3;
    // The row of small controls above the day list.
    kp::RangeChoice* rangeChoice; // "30 days", "1 year", "All" (Ctrl+1, Ctrl+2, Ctrl+3)
    QToolButton* recordButton;    // "Load the record since 1932"
    QToolButton* pngButton;       // the chart as a PNG image (Ctrl+S)
    QToolButton* csvButton;       // the values of the range shown as CSV
    QToolButton* settingsButton;
    // Beside the summary: what the pointer is over, in time and value (app/pointerline.h).
    QLabel* pointerLine;
    // The forecast, "Forecast" after the four series (its index is 4): on the chart only while a
    // forecast is shown in the report's view, null otherwise.
    kp::LineSeries* Series5 = nullptr;
    // The chart's keyboard cursor: Left and Right walk the K-index curve (Series1) value by value,
    // with Shift a day, Home and End to its first and last value shown; each move runs
    // chMouseMove as a pointer at the value's pixel.
    kp::ChartKeyCursor* chKeys;

    // Handlers, bound to their components' events when the window is made.
    void chMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void chAfterDraw(kp::Canvas& canvas);
    void FormCreate();
    void chClickSeries(kp::Series* Series, int ValueIndex, Qt::MouseButton Button,
                       Qt::KeyboardModifiers Shift, int X, int Y);
    void Button1Click();

    const kp::ReadoutState& readoutState() const { return readout_; }
    // What the window shows.
    const kp::ViewerModel& model() const { return model_; }
    // Why the last download failed (empty when it did not); stays until the next press.
    QString notice() const;
    bool isDownloading() const { return model_.watch.checking != kp::CheckKind::None; }
    // The download a press runs; the window owns it, and closing the window cancels it.
    const kp::Download& download() const { return download_; }
    // The summary line above the day list, as plain text.
    QString summaryText() const;
    // How often the K-index curve was drawn anew.
    int curveBuilds() const;

    // The watch. A check is due at nextCheckDue() (invalid while none is: before the first
    // successful load, or with refresh turned off); the timer calls checkSchedule() every
    // ViewerSettings::watchTickMs, and it starts the check when the clock has reached that moment.
    void checkSchedule();
    QDateTime nextCheckDue() const { return model_.watch.due; }
    bool isScheduledCheck() const { return model_.watch.checking == kp::CheckKind::Scheduled; }
    const kp::WatchSettings& watchSettings() const { return model_.settings; }
    // Stores the settings in the settings file and applies them.
    void applyWatchSettings(const kp::WatchSettings& settings);
    // Opens the settings dialog (Ctrl+, and the settings button); its OK applies its choices.
    void openSettings();
    // The tray icon; null where the desktop has no system tray.
    QSystemTrayIcon* trayIcon() const { return tray_; }

    // The history (form1history.cpp). The range chosen: the report's 30 days, or the history's last
    // year or all of it; the choice is kept in the settings file. A longer range is read off the
    // window thread (after the first paint when the window opens with it) and drawn when read; the
    // chart keeps what it shows until then.
    kp::HistoryRange range() const { return model_.history.range; }
    void setRange(kp::HistoryRange range);
    // Whether a merge or a read of the history is waiting or running.
    bool isHistoryBusy() const;
    // The longer range on the chart, once read; null in the report's view or before it is read.
    const kp::ShownHistory* shownHistory() const { return kp::drawnHistory(model_); }
    // "Load the record since 1932": the import with its progress dialog (raised when it runs).
    void loadRecord();
    bool isImportingRecord() const { return model_.history.importing; }
    // The chart as shown to a PNG file and the range's values to a CSV file, where the user says.
    void exportPng();
    void exportCsv();
    // The forecast. Once a report is shown, the kept copy (forecast.txt beside the report's) is
    // shown after it at once; then a fresh one is fetched on a worker of its own (never two at
    // once; without a forecast address none is) and the copy shown again. A forecast that cannot be
    // had leaves the report as it is: the forecast's notice says why, quietly.
    QString forecastNotice() const;
    bool isFetchingForecast() const { return forecastDownload_.isRunning(); }
    // The now part: NOAA's estimate of Kp and the solar wind, fetched while the window runs (the
    // first at once, then every five minutes with a spread, backing off while every source fails;
    // never two at once, never a box) on a worker of its own, copies beside the report's. The
    // summary gains its "Now:" line, the chart the "Estimated" series (estimatedSeries(), null
    // while none is drawn), and the estimate may alert early.
    bool isFetchingNowcast() const { return nowJob_.isRunning(); }
    kp::LineSeries* estimatedSeries() const;

signals:
    // A press or a scheduled check has run to its end: the download returned and the local copy
    // was read (or failed).
    void loadFinished();
    // An alert was sent; `delivered` is false when no notification service took it (the window
    // then asks for attention and the summary line shows it).
    void alertRaised(const kp::AlertMessage& message, bool delivered);
    // The window was shown and raised for an alert's notification, at the alerted value.
    void alertShown();
    // The window closed for good (not into the tray): the program ends.
    void quitRequested();
    // The history's worker finished a task: the reports loaded were merged, the range read.
    void historyTaskDone();
    // An import of the record ended (`ok`: merged; otherwise failed or cancelled).
    void recordImportEnded(bool ok);
    // The forecast after a report has run to its end: fetched (or not) and shown (or not).
    void forecastFinished();
    // A fetch of the now sources has ended and what it brought is shown.
    void nowcastFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The chart's static settings and series, as the form description holds them.
    void loadChartDescription();
    // The pointer line for the pointer at client pixel (x, y) of the chart.
    void showPointerLine(int x, int y);

    // The model (form1model.cpp): a transition's new model is taken, its effects carried out (an
    // effect whose answer comes at once feeds the next transition, whose effects follow), and the
    // presenter draws the result; failures for a box are shown last.
    void setUpModel();
    void apply(kp::Step step);
    void carryOut(const kp::Effect& effect);
    void present();
    void startReportFetch(bool scheduled);
    void reportFetchEnded(const kp::FetchOutcome& outcome);
    void readForecastCopy(const std::optional<kp::FetchOutcome>& fetched, bool last);
    void startForecastFetch();
    void startNowcastFetch(bool download);
    void sendAlert(const kp::SendAlert& alert);
    void alertSent(const kp::AlertMessage& message, bool delivered);
    // The user asked to see an alert (its notification's default action or "Show").
    void showAlerted(const kp::AlertMessage& message);
    void historyTaskEnded(kp::HistoryArrival arrival);
    // Closing: the downloads are cancelled and waited for.
    void stopDownloads();

    // The watch (form1watch.cpp).
    void setUpWatch();
    int drawSpread() const;
    void setUpTray();
    void refreshTray();
    void showFromTray();

    // The history (form1history.cpp).
    void setUpHistory();
    void importEnded(const kp::ImportOutcome& outcome, const QString& storeNotice);
    void updateExportControls();
    QString askExportPath(const QString& caption, const QString& filter, const QString& suffix);

    std::unique_ptr<Ui::TForm1> ui_;
    ViewerSettings settings_;
    kp::ReadoutState readout_;
    kp::SettingsFile settingsFile_;
    kp::ViewerModel model_;
    std::unique_ptr<kp::ViewerPresenter> presenter_;
    std::deque<kp::Effect> pending_; // effects still to carry out
    bool applying_ = false;
    QStringList failures_; // failures for the box, shown once the model is drawn

    kp::Download download_;
    kp::Download forecastDownload_;
    kp::BackgroundJob nowJob_;
    std::unique_ptr<kp::HistoryRunner> history_;
    QCursor memoCursor_;   // the text area's own cursor, back after a press
    bool busy_ = false;    // the busy pointer shows (a press runs)
    bool centred_ = false; // placed: centred once shown, or given its kept geometry

    QTimer watchTimer_;
    kp::Notifier notifier_;
    QSystemTrayIcon* tray_ = nullptr;
    std::optional<double> trayValue_; // the value the tray's picture shows
    bool quitting_ = false;

    QPointer<kp::ImportDialog> import_;
    QString exportFolder_; // where the last export went
};
