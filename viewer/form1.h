// The kpviewer window: the chart of the planetary K-index with its reference lines and cursor
// markers, the day list, the load button, and the status bar of the cursor readout. After the
// first load it keeps watch: checks on the report's cadence, alerts when a storm begins, a tray
// icon where the desktop has a tray, and the settings dialog for these choices. After each report
// it shows NOAA's three-day forecast after the measured values, as a fifth series. It keeps every
// report in the local history, shows the history's last year or all of it instead of the report's
// 30 days, imports GFZ Potsdam's record since 1932, and exports the chart and the values.
#pragma once

#include "app/alert.h"
#include "app/downloadnotice.h"
#include "app/forecastdownload.h"
#include "app/historyimport.h"
#include "app/historyrange.h"
#include "app/historytask.h"
#include "app/notifier.h"
#include "app/reportload.h"
#include "app/schedule.h"
#include "app/settings.h"
#include "app/summary.h"
#include "chart/chart.h"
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
#include "viewer/chartexport.h"

#include <QByteArrayView>
#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace kp {
class RangeChoice;
}

namespace Ui {
class TForm1;
}

// The schedule's clock is looked at this often (at least once a minute, so a machine that slept
// through a slot checks soon after it wakes).
constexpr int kWatchTickMs = 60 * 1000;

// A random spread after a slot, 0 to kp::kMaxSpreadSeconds.
int randomSpreadSeconds();

// Where a press fetches the report (and the forecast) from and what it reads. The defaults are the
// build settings, the user's locale, the system's clock, the user's settings file and history, and
// the file dialog; tests point the window at a local server, choose the locale, set the time, the
// settings file, the history and the spread, answer the file dialog, and call checkSchedule()
// themselves.
struct ViewerSettings
{
    kp::DownloadSource source = kp::builtInReportSource(); // FTP, then HTTPS
    kp::DownloadSource forecastSource = kp::builtInForecastSource(); // HTTPS; no way: none fetched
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
    // The forecast, "Forecast" after the four series (its index is 4): on the chart only while a
    // forecast is shown, null otherwise.
    kp::LineSeries* Series5 = nullptr;

    // Handlers, bound to their components' events when the window is made.
    void chMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void chAfterDraw(kp::Canvas& canvas);
    void FormCreate();
    void chClickSeries(kp::Series* Series, int ValueIndex, Qt::MouseButton Button,
                       Qt::KeyboardModifiers Shift, int X, int Y);
    void Button1Click();

    const kp::ReadoutState& readoutState() const { return readout_; }
    // Why the last download failed (empty when it did not); stays until the next press.
    QString notice() const;
    bool isDownloading() const { return downloading_; }
    // The download a press runs; the window owns it, and closing the window cancels it.
    const kp::Download& download() const { return download_; }
    // The summary line above the day list, as plain text.
    QString summaryText() const;

    // The watch. A check is due at nextCheckDue() (invalid while none is: before the first
    // successful load, or with refresh turned off); the timer calls checkSchedule() every
    // ViewerSettings::watchTickMs, and it starts the check when the clock has reached that moment.
    void checkSchedule();
    QDateTime nextCheckDue() const { return due_; }
    bool isScheduledCheck() const { return downloading_ && scheduledCheck_; }
    const kp::WatchSettings& watchSettings() const { return watch_; }
    // Stores the settings in the settings file and applies them.
    void applyWatchSettings(const kp::WatchSettings& settings);
    // Opens the settings dialog (Ctrl+, and the settings button); its OK applies its choices.
    void openSettings();
    // The tray icon; null where the desktop has no system tray.
    QSystemTrayIcon* trayIcon() const { return tray_; }

    // The history (form1history.cpp). The range shown: the report's 30 days, or the history's last
    // year or all of it; the choice is kept in the settings file. A longer range is read off the
    // window thread (after the first paint when the window opens with it) and drawn when read.
    kp::HistoryRange range() const;
    void setRange(kp::HistoryRange range);
    // Whether a merge or a read of the history is waiting or running.
    bool isHistoryBusy() const;
    // The longer range on the chart, once read; null in the report's view or before it is read.
    const kp::ShownHistory* shownHistory() const;
    // "Load the record since 1932": the import with its progress dialog (raised when it runs).
    void loadRecord();
    bool isImportingRecord() const;
    // The chart as shown to a PNG file and the range's values to a CSV file, where the user says.
    void exportPng();
    void exportCsv();
    // Whoever draws the report's view (the report, what comes with it) calls this after drawing
    // while a longer range is shown: what was drawn is kept for the return to 30 days, and the
    // longer range is drawn again over it.
    void reportViewChanged();
    // Whether the chart shows the history's year or all of it rather than the report's view.
    bool showsLongerRange() const;
    // The forecast (form1forecast.cpp). Once a report is shown, the kept copy (forecast.txt beside
    // the report's) is shown after it at once; then a fresh one is fetched on a worker of its own
    // (never two at once; without a forecast address none is) and the copy shown again. A forecast
    // that cannot be had leaves the report as it is: the forecast's notice says why, quietly.
    QString forecastNotice() const;
    bool isFetchingForecast() const { return forecastDownload_.isRunning(); }

signals:
    // A press or a scheduled check has run to its end: the download returned and the local copy
    // was read (or failed).
    void loadFinished();
    // An alert was sent; `delivered` is false when no notification service took it (the window
    // then asks for attention and the summary line shows it).
    void alertRaised(const kp::AlertMessage& message, bool delivered);
    // The window closed for good (not into the tray): the program ends.
    void quitRequested();
    // The history's worker finished a task: the reports loaded were merged, the range read.
    void historyTaskDone();
    // An import of the record ended (`ok`: merged; otherwise failed or cancelled).
    void recordImportEnded(bool ok);
    // The forecast after a report has run to its end: fetched (or not) and shown (or not).
    void forecastFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The chart's static settings and series, as the form description holds them.
    void loadChartDescription();
    // Starts the download of a press (busy cursor, the notice cleared) or of a scheduled check
    // (quiet); false when one runs already.
    bool startDownload(bool scheduled);
    void downloadFinished(const kp::FetchOutcome& outcome);
    void pressFinished(const kp::FetchOutcome& outcome);
    void scheduledCheckFinished(const kp::FetchOutcome& outcome);
    void endBusy();
    // Reads the copy and shows it; `noticeIssueTime` adds the copy's issue time to the notice.
    // True when the whole report is shown.
    bool loadLocalReport(bool noticeIssueTime);
    // Shows a report that was read whole or in part, and its summary.
    void showLoaded(const kp::LoadedReport& loaded);
    void showReport(const kp::ReportContent& content);
    void showSummary(QByteArrayView bytes, const kp::ReportContent& content);
    // The summary line and the tray's tooltip and icon from the last summary and the watch.
    void refreshSummary();
    void setNotice(const QString& text, kp::NoticeStyle style = kp::NoticeStyle::Failure);

    // The watch (form1watch.cpp).
    void setUpWatch();
    // After a check ended (a press, a load at start or a scheduled check): `brought` is whether a
    // report came from the network and is shown whole.
    void checkEnded(bool brought);
    void scheduleNext(const kp::CheckResult& result);
    int spreadFor(const QDateTime& slot);
    void considerAlert(const std::vector<kp::KIndexPoint>& points);
    void alertSent(const kp::AlertMessage& message, bool delivered);
    void setUpTray();
    void showFromTray();

    // The history (form1history.cpp).
    struct History;
    void setUpHistory();
    // After a load showed a report: it is kept in the history, and a longer range shown stays.
    void historyAfterLoad(const kp::LoadedReport& loaded);
    void requestHistoryRead();
    void runHistoryTasks();
    void historyTaskEnded(kp::HistoryTaskResult result, std::optional<kp::HistoryRange> asked);
    void importEnded(const kp::ImportOutcome& outcome, const QString& storeNotice);
    // The summary's line about the history shown.
    QString historyLine() const;
    void updateExportControls();
    QString askExportPath(const QString& caption, const QString& filter, const QString& suffix);
    // A line added to the notice (once), or taken out of it.
    void appendNoticeLine(const QString& line, kp::NoticeStyle style);
    void removeNoticeLine(const QString& line);
    // The forecast (form1forecast.cpp).
    void setUpForecast();
    // After a report was shown: its points place the forecast and the now line.
    void forecastAfterReport(const std::vector<kp::KIndexPoint>& points);
    // The fetch ended (nullptr: none was tried): the copy read and shown, the notice, the alert.
    void forecastStepEnded(const kp::FetchOutcome* fetched);
    void showForecast(const kp::KeptForecast& kept);
    void setForecastSeries(const std::vector<kp::KIndexPoint>& points);
    // The reference lines reach X = lastX, or as FormCreate drew them when that is further.
    void reachReferenceLines(double lastX);
    void updateNowLine();
    void considerForecastAlert();
    // The forecast series came, went or changed: while a longer range is shown, it is kept for the
    // report's view and the longer range is drawn again without it.
    void forecastSeriesChanged();
    // The report's view came back: the reference lines reach over the forecast again, and the now
    // line stands where now is.
    void reportViewRestored();
    // Closing: the fetch is cancelled and waited for.
    void stopForecast();

    std::unique_ptr<Ui::TForm1> ui_;
    ViewerSettings settings_;
    kp::ReadoutState readout_;
    kp::Download download_;
    QCursor memoCursor_; // the text area's own cursor, back after a press
    bool downloading_ = false;
    bool scheduledCheck_ = false; // the running download is a scheduled check
    bool centred_ = false;

    kp::SettingsFile settingsFile_;
    kp::WatchSettings watch_;
    QTimer watchTimer_;
    bool watching_ = false; // a load has succeeded: checks are scheduled from now on
    QDateTime due_;
    int failuresInRow_ = 0;
    std::optional<QDateTime> shownIssue_; // the issue time of the report shown
    std::optional<QDateTime> issueBeforeCheck_;
    bool reportBeforeCheck_ = false;
    QDateTime spreadSlot_; // the slot the spread was drawn for
    int spread_ = 0;
    kp::Notifier notifier_;
    std::optional<kp::Summary> summary_; // the last report's summary; none before the first
    QString alertLine_;                  // an alert no notification service took
    double newestValue_;                 // for the tray icon; NaN before a report
    QSystemTrayIcon* tray_ = nullptr;
    bool quitting_ = false;
    kp::NoticeStyle noticeStyle_ = kp::NoticeStyle::None;
    std::unique_ptr<History> history_;

    kp::Download forecastDownload_;
    std::vector<kp::KIndexPoint> reportPoints_; // the report shown: where the forecast and now go
    kp::KeptForecast forecast_;                 // the forecast as last read
    int referenceLastX_ = 0;                    // the reference lines' last X as FormCreate drew them
    QString forecastAlertLine_;                 // a forecast alert no notification service took
};
