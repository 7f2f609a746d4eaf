// The window's history: every report shown is merged into the local store off the window thread;
// the range choice shows the report's 30 days or the history's last year or all of it (read off
// the window thread, and at start only after the first paint); "Load the record since 1932" runs
// the import under its progress dialog; the chart goes to a PNG file and the range's values to a
// CSV file.
#include "app/csvexport.h"
#include "app/summary.h"
#include "platform/application.h"
#include "platform/failure.h"
#include "ui_form1.h"
#include "viewer/form1.h"
#include "viewer/form1history.h"
#include "viewer/rangechoice.h"
#include "viewer/rowicons.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <utility>

namespace {

// The range keys: the day list takes plain keys.
const struct
{
    QKeyCombination key;
    kp::HistoryRange range;
} kRangeKeys[] = {{Qt::CTRL | Qt::Key_1, kp::HistoryRange::Report},
                  {Qt::CTRL | Qt::Key_2, kp::HistoryRange::Year},
                  {Qt::CTRL | Qt::Key_3, kp::HistoryRange::All}};
const QKeySequence kSavePngKey(Qt::CTRL | Qt::Key_S);

const QString kRangeTip = QStringLiteral("The range the chart shows: the report's 30 days (Ctrl+1), the last "
                                         "year (Ctrl+2) or everything kept in the history (Ctrl+3)");
const QString kRecordTip = QStringLiteral("Load the record since 1932: GFZ Potsdam's Kp record (about 20 MB, "
                                          "CC BY 4.0) into the history");
const QString kNoRecordTip = QStringLiteral("Load the record since 1932: this build has no address for it");
const QString kPngTip = QStringLiteral("Save the chart as shown as a PNG image (Ctrl+S)");
const QString kCsvTip = QStringLiteral("Save the values of the range shown as CSV (time_utc,kp,kind)");

const QString kPngCaption = QStringLiteral("Save the chart as a PNG image");
const QString kPngFilter = QStringLiteral("PNG images (*.png)");
const QString kPngSuffix = QStringLiteral("png");
const QString kCsvCaption = QStringLiteral("Save the values as CSV");
const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kCsvSuffix = QStringLiteral("csv");

const QString kImportCancelled =
    QStringLiteral("The import of the Kp record was cancelled; the history is as it was.");
const QString kSeeTheRecord = QStringLiteral(" Choose \"All\" (Ctrl+3) to see it.");

} // namespace

void TForm1::setUpHistory()
{
    rangeChoice = ui_->rangeChoice;
    recordButton = ui_->recordButton;
    pngButton = ui_->pngButton;
    csvButton = ui_->csvButton;
    history_ = std::make_unique<History>(*this);
    // Pictures, not words: the range choice and three more buttons fit beside "Settings…" in the
    // panel's 262 pixels only so; their tooltips say what they do.
    const QColor ink = palette().color(QPalette::WindowText);
    recordButton->setIcon(kp::rowIcon(kp::RowIcon::Download, ink));
    pngButton->setIcon(kp::rowIcon(kp::RowIcon::Picture, ink));
    csvButton->setIcon(kp::rowIcon(kp::RowIcon::Table, ink));

    rangeChoice->setToolTip(kRangeTip);
    connect(rangeChoice, &kp::RangeChoice::rangeChosen, this, &TForm1::setRange);
    for (const auto& entry : kRangeKeys) {
        connect(new QShortcut(QKeySequence(entry.key), this), &QShortcut::activated, this,
                [this, range = entry.range] { setRange(range); });
    }
    const bool recordSource = !kp::fetchWays(settings_.historySource).empty();
    recordButton->setToolTip(recordSource ? kRecordTip : kNoRecordTip);
    recordButton->setEnabled(recordSource);
    connect(recordButton, &QToolButton::clicked, this, &TForm1::loadRecord);
    pngButton->setToolTip(kPngTip);
    connect(pngButton, &QToolButton::clicked, this, &TForm1::exportPng);
    connect(new QShortcut(kSavePngKey, this), &QShortcut::activated, this, &TForm1::exportPng);
    csvButton->setToolTip(kCsvTip);
    connect(csvButton, &QToolButton::clicked, this, &TForm1::exportCsv);

    // The store is read only once the window stands painted: it opens as fast with the whole
    // record kept as with none.
    connect(ch, &kp::Chart::afterDraw, this, [this] {
        if (history_->painted || !isVisible())
            return;
        history_->painted = true;
        QTimer::singleShot(0, this, [this] {
            history_->readPending = history_->range != kp::HistoryRange::Report;
            runHistoryTasks();
        });
    });

    const kp::HistoryRange remembered = settingsFile_.chartRange();
    if (remembered != kp::HistoryRange::Report) {
        history_->view.keepReportView();
        history_->range = remembered;
        history_->reading = true;
        history_->view.setTitle(remembered);
        history_->view.showHistory(nullptr, true);
    }
    rangeChoice->setRange(remembered);
    updateExportControls();
    // The summary line says from the start that the range is being read.
    if (remembered != kp::HistoryRange::Report)
        refreshSummary();
}

kp::HistoryRange TForm1::range() const
{
    return history_->range;
}

const kp::ShownHistory* TForm1::shownHistory() const
{
    return history_->shown ? &*history_->shown : nullptr;
}

bool TForm1::isHistoryBusy() const
{
    const History& h = *history_;
    return h.task.hasJob() || !h.pendingMerges.empty() || h.readPending || h.reading;
}

bool TForm1::isImportingRecord() const
{
    return history_->import != nullptr;
}

void TForm1::setRange(kp::HistoryRange range)
{
    kp::guarded([&] {
        History& h = *history_;
        rangeChoice->setRange(range);
        if (range == h.range)
            return;
        settingsFile_.setChartRange(range);
        const bool fromReport = h.range == kp::HistoryRange::Report;
        h.range = range;
        h.shown.reset();
        if (range == kp::HistoryRange::Report) {
            h.view.restoreReportView();
            reportViewRestored();
            h.readPending = false;
            h.reading = false;
        } else {
            if (fromReport)
                h.view.keepReportView();
            h.view.showHistory(nullptr, true);
            requestHistoryRead();
        }
        h.view.setTitle(range);
        updateExportControls();
        refreshSummary();
        runHistoryTasks();
    });
}

void TForm1::historyAfterLoad(const kp::LoadedReport& loaded)
{
    History& h = *history_;
    h.reportPoints = loaded.content.points;
    if (kp::latestKnownIndex(loaded.content.points))
        h.pendingMerges.push_back(loaded);
    // The report drawn was kept for the report's view as it was drawn (showLoaded); the longer
    // range is read again with it merged.
    requestHistoryRead();
    updateExportControls();
    runHistoryTasks();
}

void TForm1::reportViewChanged()
{
    History& h = *history_;
    if (h.range == kp::HistoryRange::Report)
        return;
    h.view.keepRedrawnReportView();
    h.view.showHistory(h.shown ? &*h.shown : nullptr, false);
}

bool TForm1::showsLongerRange() const
{
    return history_ && history_->range != kp::HistoryRange::Report;
}

void TForm1::forecastSeriesChanged()
{
    if (!showsLongerRange())
        return;
    History& h = *history_;
    h.view.keepLaterSeries();
    h.view.showHistory(h.shown ? &*h.shown : nullptr, false);
}

void TForm1::requestHistoryRead()
{
    History& h = *history_;
    if (h.range == kp::HistoryRange::Report)
        return;
    h.readPending = true;
    h.reading = true;
}

void TForm1::runHistoryTasks()
{
    History& h = *history_;
    if (h.task.hasJob())
        return;
    const bool read = h.readPending && h.painted && h.range != kp::HistoryRange::Report;
    if (h.pendingMerges.empty() && !read)
        return;
    kp::HistoryTask task{settings_.historyPath, settings_.clock(), settings_.formatSettings,
                         std::exchange(h.pendingMerges, {}), std::nullopt};
    if (read) {
        task.read = h.range;
        h.readPending = false;
    }
    const std::optional<kp::HistoryRange> asked = task.read;
    h.task.start([task = std::move(task)](const kp::CancelToken*) { return kp::runHistoryTask(task); },
                 [this, asked](kp::HistoryTaskResult result) { historyTaskEnded(std::move(result), asked); });
}

void TForm1::historyTaskEnded(kp::HistoryTaskResult result, std::optional<kp::HistoryRange> asked)
{
    kp::guarded([&] {
        History& h = *history_;
        if (!result.storeNotice.isEmpty())
            appendNoticeLine(result.storeNotice, kp::NoticeStyle::Failure);
        for (const QString& failure : result.failures)
            appendNoticeLine(failure, kp::NoticeStyle::Failure);
        // A read for a range no longer shown, or read again since it was asked, is passed over.
        if (asked && *asked == h.range && !h.readPending) {
            h.reading = false;
            if (result.shown) {
                const bool sameRange = h.shown.has_value();
                h.shown = std::move(result.shown);
                h.view.showHistory(&*h.shown, !sameRange);
            }
        }
        updateExportControls();
        refreshSummary();
    });
    emit historyTaskDone();
    runHistoryTasks();
}

QString TForm1::historyLine() const
{
    if (!history_ || history_->range == kp::HistoryRange::Report)
        return QString();
    const History& h = *history_;
    if (h.shown && (h.shown->recordShown || !h.reading))
        return kp::shownHistoryText(*h.shown);
    return h.reading ? kp::readingHistoryText() : QString();
}

void TForm1::loadRecord()
{
    kp::guarded([&] {
        History& h = *history_;
        if (h.import) {
            h.import->show();
            h.import->raise();
            h.import->activateWindow();
            return;
        }
        removeNoticeLine(h.importLine);
        h.importLine.clear();
        h.import = new kp::ImportDialog(settings_.historySource, settings_.historyPath, this);
        connect(h.import, &kp::ImportDialog::ended, this, &TForm1::importEnded);
        recordButton->setEnabled(false);
        h.import->start(settings_.clock());
    });
}

void TForm1::importEnded(const kp::ImportOutcome& outcome, const QString& storeNotice)
{
    History& h = *history_;
    if (h.import)
        h.import->deleteLater();
    h.import = nullptr;
    recordButton->setEnabled(true);
    kp::guarded([&] {
        if (!storeNotice.isEmpty())
            appendNoticeLine(storeNotice, kp::NoticeStyle::Failure);
        // Network failures and all go to the notice, as a press's do.
        kp::NoticeStyle style = kp::NoticeStyle::Quiet;
        if (outcome.ok()) {
            h.importLine = kp::importDoneText(outcome);
            if (h.range == kp::HistoryRange::Report)
                h.importLine += kSeeTheRecord;
        } else if (outcome.cancelled) {
            h.importLine = kImportCancelled;
        } else {
            h.importLine = outcome.failure;
            style = kp::NoticeStyle::Failure;
        }
        appendNoticeLine(h.importLine, style);
        requestHistoryRead();
        refreshSummary();
    });
    runHistoryTasks();
    emit recordImportEnded(outcome.ok());
}

void TForm1::updateExportControls()
{
    const History& h = *history_;
    const bool values = h.range == kp::HistoryRange::Report ? !h.reportPoints.empty()
                                                            : h.shown && !h.shown->columns.empty();
    csvButton->setEnabled(values);
}

QString TForm1::askExportPath(const QString& caption, const QString& filter, const QString& suffix)
{
    History& h = *history_;
    const QString folder = h.exportFolder.isEmpty() ? QDir::homePath() : h.exportFolder;
    const QString name = QStringLiteral("kp-%1-%2.%3")
                             .arg(kp::historyRangeKey(h.range),
                                  settings_.clock().toUTC().date().toString(Qt::ISODate), suffix);
    const QString path = settings_.saveFileName(this, caption, QDir(folder).filePath(name), filter, suffix);
    if (!path.isEmpty())
        h.exportFolder = QFileInfo(path).absolutePath();
    return path;
}

void TForm1::exportPng()
{
    kp::guarded([&] {
        const QString path = askExportPath(kPngCaption, kPngFilter, kPngSuffix);
        if (!path.isEmpty())
            kp::savePng(kp::chartImage(*ch), path);
    });
}

void TForm1::exportCsv()
{
    kp::guarded([&] {
        const History& h = *history_;
        // The range shown: the report's values with the forecast shown after them, or the
        // history's as they were read for the chart.
        std::vector<kp::CsvRow> rows;
        if (h.range == kp::HistoryRange::Report) {
            rows = kp::reportRows(h.reportPoints);
            const std::vector<kp::CsvRow> ahead = kp::forecastRows(forecast_.shown);
            rows.insert(rows.end(), ahead.begin(), ahead.end());
        } else if (h.shown)
            rows = kp::historyRows(h.shown->columns);
        if (rows.empty())
            return;
        const QString path = askExportPath(kCsvCaption, kCsvFilter, kCsvSuffix);
        if (path.isEmpty())
            return;
        setCursor(Qt::BusyCursor);
        struct Restore
        {
            TForm1* form;
            ~Restore() { form->unsetCursor(); }
        } restore{this};
        kp::saveCsv(rows, path);
    });
}

void TForm1::appendNoticeLine(const QString& line, kp::NoticeStyle style)
{
    if (line.isEmpty())
        return;
    const QString text = notice();
    if (text.isEmpty()) {
        setNotice(line, style);
        return;
    }
    if (text.split(QLatin1Char('\n')).contains(line))
        return;
    const kp::NoticeStyle stronger = style == kp::NoticeStyle::Failure ? style : noticeStyle_;
    setNotice(text + QLatin1Char('\n') + line, stronger);
}

void TForm1::removeNoticeLine(const QString& line)
{
    if (line.isEmpty())
        return;
    QStringList lines = notice().split(QLatin1Char('\n'));
    if (lines.removeAll(line) > 0)
        setNotice(lines.join(QLatin1Char('\n')), noticeStyle_);
}
