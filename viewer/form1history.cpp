// The window's history: the range choice (the report's 30 days, or the history's last year or all
// of it, read off the window thread and at start only after the first paint), "Load the record
// since 1932" under its progress dialog, and the exports: the chart to a PNG file and the values of
// the range drawn to a CSV file.
#include "app/csvexport.h"
#include "app/downloadnotice.h"
#include "app/viewertexts.h"
#include "platform/application.h"
#include "platform/failure.h"
#include "ui_form1.h"
#include "viewer/form1.h"
#include "viewer/historyrunner.h"
#include "viewer/importdialog.h"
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
const QString kPngTip = QStringLiteral("Save the chart as a PNG image with a caption of what it shows (Ctrl+S)");
const QString kCsvTip = QStringLiteral("Save the values of the range shown as CSV (time_utc,kp,kind)");

const QString kPngCaption = QStringLiteral("Save the chart as a PNG image");
const QString kPngFilter = QStringLiteral("PNG images (*.png)");
const QString kPngSuffix = QStringLiteral("png");
const QString kCsvCaption = QStringLiteral("Save the values as CSV");
const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kCsvSuffix = QStringLiteral("csv");

} // namespace

void TForm1::setUpHistory()
{
    rangeChoice = ui_->rangeChoice;
    recordButton = ui_->recordButton;
    pngButton = ui_->pngButton;
    csvButton = ui_->csvButton;
    // Pictures, not words: the range choice and three more buttons fit beside "Settings…" in the
    // panel's 262 pixels only so; their tooltips say what they do.
    const QColor ink = palette().color(QPalette::WindowText);
    recordButton->setIcon(kp::rowIcon(kp::RowIcon::Download, ink));
    pngButton->setIcon(kp::rowIcon(kp::RowIcon::Picture, ink));
    csvButton->setIcon(kp::rowIcon(kp::RowIcon::Table, ink));

    rangeChoice->setToolTip(kRangeTip);
    rangeChoice->setRange(model_.history.range);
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
        if (model_.history.painted || !isVisible())
            return;
        QTimer::singleShot(0, this, [this] { kp::guarded([&] { apply(kp::firstPainted(model_)); }); });
    });
}

void TForm1::setRange(kp::HistoryRange range)
{
    kp::guarded([&] {
        rangeChoice->setRange(range);
        apply(kp::rangeChosen(model_, range));
    });
}

void TForm1::loadRecord()
{
    kp::guarded([&] {
        if (import_) {
            import_->show();
            import_->raise();
            import_->activateWindow();
            return;
        }
        apply(kp::importStarted(model_));
        import_ = new kp::ImportDialog(settings_.historySource, settings_.historyPath, this);
        connect(import_, &kp::ImportDialog::ended, this, &TForm1::importEnded);
        recordButton->setEnabled(false);
        import_->start(settings_.clock());
    });
}

void TForm1::importEnded(const kp::ImportOutcome& outcome, const QString& storeNotice)
{
    if (import_)
        import_->deleteLater();
    import_ = nullptr;
    recordButton->setEnabled(true);
    kp::guarded([&] { apply(kp::importEnded(model_, outcome, storeNotice)); });
    emit recordImportEnded(outcome.ok());
}

void TForm1::updateExportControls()
{
    const kp::ShownHistory* shown = kp::drawnHistory(model_);
    csvButton->setEnabled(model_.drawn == kp::HistoryRange::Report ? !kp::reportPoints(model_).empty()
                                                                   : shown && !shown->columns.empty());
}

QString TForm1::askExportPath(const QString& caption, const QString& filter, const QString& suffix)
{
    const QString folder = exportFolder_.isEmpty() ? QDir::homePath() : exportFolder_;
    const QString name = QStringLiteral("kp-%1-%2.%3")
                             .arg(kp::historyRangeKey(model_.drawn),
                                  settings_.clock().toUTC().date().toString(Qt::ISODate), suffix);
    const QString path = settings_.saveFileName(this, caption, QDir(folder).filePath(name), filter, suffix);
    if (!path.isEmpty())
        exportFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void TForm1::exportPng()
{
    kp::guarded([&] {
        const QString path = askExportPath(kPngCaption, kPngFilter, kPngSuffix);
        if (path.isEmpty())
            return;
        // The chart without the markers and the readout of the moment, and a caption that says
        // what it shows, for the span of time in view.
        const kp::CaptionFacts facts =
            kp::captionFacts(model_, ch->look().title, ch->bottomAxis().minimum(), ch->bottomAxis().maximum());
        kp::savePng(kp::captionedImage(kp::plainChartImage(*ch), kp::exportCaption(facts, settings_.formatSettings)),
                    path);
    });
}

void TForm1::exportCsv()
{
    kp::guarded([&] {
        // The range drawn: the report's values with the forecast shown after them, or the
        // history's stored values over the columns drawn, with their texts as the sources wrote
        // them (read from the store now: the chart's read leaves them out).
        const std::optional<kp::HistorySpanAsked> history = kp::drawnHistorySpan(model_);
        std::vector<kp::CsvRow> rows = kp::csvRows(model_);
        if (rows.empty() && !history)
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
        if (history) {
            QString failure;
            rows = kp::historyRows(history_->readWithTexts(history->from, history->to, &failure));
            if (!failure.isEmpty())
                throw kp::Failure(kp::withFullStop(QStringLiteral("The values could not be saved: ") + failure));
        }
        kp::saveCsv(rows, path);
    });
}
