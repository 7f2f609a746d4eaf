// The kpviewer window: the chart of the planetary K-index with its reference lines and cursor
// markers, the day list, the load button, and the status bar of the cursor readout.
#pragma once

#include "chart/chart.h"
#include "chart/lineseries.h"
#include "chart/pointseries.h"
#include "platform/formatsettings.h"
#include "platform/panel.h"
#include "platform/statusbar.h"
#include "readout/readoutstate.h"
#include "app/downloadnotice.h"
#include "app/reportload.h"
#include "fetch/download.h"
#include "fetch/downloadsource.h"
#include "platform/clock.h"

#include <QByteArrayView>
#include <QCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

// Where a press fetches the report from and what it reads. The defaults are the build settings,
// the user's locale and the system's clock; tests point the window at a local server, choose the
// locale and set the time.
struct ViewerSettings
{
    kp::DownloadSource source = kp::builtInReportSource(); // FTP, then HTTPS
    QString localFile = QStringLiteral("DGD.txt");
    kp::FormatSettings formatSettings = kp::FormatSettings::system();
    kp::Clock clock = kp::systemClock();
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

signals:
    // A press has run to its end: the download returned and the local copy was read (or failed).
    void loadFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The chart's static settings and series, as the form description holds them.
    void loadChartDescription();
    void downloadFinished(const kp::FetchOutcome& outcome);
    void endBusy();
    // Reads the copy and shows it; `noticeIssueTime` adds the copy's issue time to the notice.
    void loadLocalReport(bool noticeIssueTime);
    void showReport(const kp::ReportContent& content);
    void showSummary(QByteArrayView bytes, const kp::ReportContent& content);
    void setNotice(const QString& text, kp::NoticeStyle style = kp::NoticeStyle::Failure);

    std::unique_ptr<Ui::TForm1> ui_;
    ViewerSettings settings_;
    kp::ReadoutState readout_;
    kp::Download download_;
    QCursor memoCursor_; // the text area's own cursor, back after a press
    bool downloading_ = false;
    bool centred_ = false;
};
