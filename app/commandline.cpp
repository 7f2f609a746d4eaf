#include "app/commandline.h"

#include "app/alert.h"
#include "app/commandlineoptions.h"
#include "app/csvexport.h"
#include "app/downloadnotice.h"
#include "app/forecastalert.h"
#include "app/forecastdownload.h"
#include "app/forecastnotice.h"
#include "app/historyimport.h"
#include "app/importprogresstext.h"
#include "app/notifier.h"
#include "app/reportdownload.h"
#include "app/reporthistory.h"
#include "app/reportload.h"
#include "app/settings.h"
#include "app/statusjson.h"
#include "app/summary.h"
#include "platform/escapedtext.h"

#include <QCoreApplication>
#include <exception>
#include <memory>
#include <optional>
#include <unistd.h>

namespace kp {
namespace {

const QString kProgram = QStringLiteral("kpviewer");

// Not the user's locale: the same texts for every script.
const FormatSettings kFixedFormat{QLatin1Char('.'), QLatin1Char(','), QLatin1Char(':')};

// Writes one line to standard error. Any words from outside in it (a server's, a file's) show
// their control characters escaped: none reaches the terminal raw.
void writeLine(QTextStream& err, const QString& line)
{
    err << escapedControls(line) << '\n';
    err.flush();
}

// Writes one message to standard error: the program's name first, on one line.
void say(QTextStream& err, const QString& message)
{
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    writeLine(err, kProgram + QStringLiteral(": ") + line);
}

// The summary on one line: its parts as sentences.
QString summaryLine(const Summary& summary)
{
    QStringList sentences;
    for (const QString& part : summary.plainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        sentences << withFullStop(part);
    return sentences.join(QLatin1Char(' '));
}

// The report a run shows: downloaded into the copy (unless offline), then the copy read. When the
// download fails and a copy is there, standard error says so and why; nullopt, with `failure`
// set, when there is nothing to show.
std::optional<LoadedReport> loadReport(const CommandLineRequest& request, const CommandLineSetup& setup,
                                       QTextStream& err, QString& failure)
{
    if (!request.offline) {
        const FetchOutcome outcome = downloadReport(setup.source, setup.localFile, setup.clock);
        if (!outcome.ok()) {
            const CopyState copy = copyState(setup.localFile);
            const Notice notice = downloadNotice(outcome, copy, kFixedFormat, CopyTime::Utc);
            if (!copy.exists) {
                failure = notice.text;
                return std::nullopt;
            }
            say(err, notice.text);
        }
    }
    LoadedReport loaded = readReportCopy(setup.localFile, kFixedFormat, currentYear(setup.clock));
    if (!loaded.read) {
        failure = QStringLiteral("cannot read %1: %2").arg(setup.localFile, loaded.failure);
        return std::nullopt;
    }
    if (!loaded.whole())
        say(err, QStringLiteral("%1 is shown up to the day it could not read: %2")
                     .arg(setup.localFile, loaded.failure));
    return loaded;
}

// The forecast after the report: fetched into its copy beside the report's (unless offline or
// turned off), then the copy read and placed after the report's points. Why none is shown, or
// that an older one is, goes to standard error; the report is shown all the same.
KeptForecast loadForecast(const CommandLineRequest& request, const CommandLineSetup& setup,
                          const std::vector<KIndexPoint>& report, QTextStream& err)
{
    const QString path = forecastCopyPath(setup.localFile);
    std::optional<FetchOutcome> fetched;
    if (!request.offline && !fetchWays(setup.forecastSource).empty())
        fetched = downloadForecast(setup.forecastSource, path);
    KeptForecast kept = readKeptForecast(path, report, kFixedFormat);
    const QString notice =
        forecastNotice(fetched ? &*fetched : nullptr, kept.copy, !kept.shown.empty(), kFixedFormat);
    if (!notice.isEmpty())
        say(err, notice);
    return kept;
}

// Sends an alert to the notification service, or to standard error where none takes it.
void sendAlert(const AlertMessage& message, QTextStream& err)
{
    if (!sendNotification(message))
        say(err, message.summary + QStringLiteral(": ") + message.body);
}

// The window's alerts, under the same rules and the same kept states: the measured values' (for a
// report read whole) and the forecast's, each once.
void alertIfDue(const LoadedReport& loaded, const KeptForecast& forecast, const CommandLineSetup& setup,
                QTextStream& err)
{
    // The file's own warnings name the program already.
    SettingsFile settings(setup.settingsFile, [&err](const QString& line) { writeLine(err, line); });
    const AlertThreshold threshold = settings.watchSettings().threshold;
    if (loaded.whole()) {
        const AlertDecision decision =
            decideAlert(setup.clock(), loaded.content.points, threshold, settings.alertState());
        if (decision.fire) {
            settings.setAlertState(decision.nextState);
            sendAlert(alertMessage(decision, kFixedFormat), err);
        }
    }
    const ForecastAlertDecision ahead =
        decideForecastAlert(setup.clock(), forecast.shown, forecast.copy.content.issued, threshold,
                            settings.forecastAlertState());
    if (ahead.fire) {
        settings.setForecastAlertState(ahead.nextState);
        sendAlert(forecastAlertMessage(ahead, kFixedFormat), err);
    }
}

// Opens the history; what its opening says (a damaged file moved aside, no history kept) goes to
// standard error.
std::unique_ptr<HistoryStore> openHistory(const CommandLineSetup& setup, QTextStream& err)
{
    auto store = std::make_unique<HistoryStore>(setup.historyPath, setup.clock);
    if (const QString notice = store->notice(); !notice.isEmpty())
        say(err, notice);
    return store;
}

// Every report loaded goes into the history; when it cannot, the report is still shown.
void keepInHistory(const LoadedReport& loaded, const CommandLineSetup& setup, QTextStream& err)
{
    if (!latestKnownIndex(loaded.content.points))
        return;
    const std::unique_ptr<HistoryStore> store = openHistory(setup, err);
    if (!store->isOpen())
        return;
    const MergeResult merged = mergeReportIntoHistory(*store, loaded);
    if (!merged.ok)
        say(err, QStringLiteral("The report was not kept in the history: %1").arg(merged.failure));
}

// --export-csv of the last year or of all time: the report loaded and kept first (a failure is
// said and passed over), then the stored values.
int exportHistory(const CommandLineRequest& request, const CommandLineSetup& setup, QTextStream& out,
                  QTextStream& err)
{
    QString failure;
    if (const std::optional<LoadedReport> loaded = loadReport(request, setup, err, failure))
        keepInHistory(*loaded, setup, err);
    else
        say(err, failure);
    const std::unique_ptr<HistoryStore> store = openHistory(setup, err);
    if (!store->isOpen())
        return kExitNothingToShow;
    const bool year = request.range == CommandLineRequest::Range::Year;
    const HistorySpanAsked span = historyRangeSpan(request.range, setup.clock());
    const HistoryColumns columns = store->read(span.from, span.to, HistoryStore::Texts::Read, &failure);
    if (!failure.isEmpty()) {
        say(err, failure);
        return kExitNothingToShow;
    }
    const std::vector<CsvRow> rows = historyRows(columns);
    if (rows.empty()) {
        say(err, QStringLiteral("The history holds no value %1; kpviewer --import-history brings the Kp "
                                "record since 1932.")
                     .arg(year ? QStringLiteral("of the last year") : QStringLiteral("yet")));
        return kExitNothingToShow;
    }
    writeCsv(out, rows, CsvColumns::TimeValueAndKind);
    return kExitShown;
}

// Writes the import's progress over one line of a terminal, at most once per percent.
class ProgressLine
{
public:
    explicit ProgressLine(QTextStream& err) : err_(err) {}

    void show(const ImportProgress& progress)
    {
        const int percent = importProgressPercent(progress);
        if (progress.step == step_ && percent == percent_ && percent >= 0)
            return;
        step_ = progress.step;
        percent_ = percent;
        const QString text = kProgram + QStringLiteral(": ") + importProgressText(progress);
        // Blanks over what is left of a longer line before.
        err_ << '\r' << text.leftJustified(width_) << Qt::flush;
        width_ = int(text.size());
    }
    // Ends the line, so what follows starts on a line of its own.
    void end()
    {
        if (width_ > 0)
            err_ << '\n' << Qt::flush;
        width_ = 0;
    }

private:
    QTextStream& err_;
    ImportStep step_ = ImportStep::Download;
    int percent_ = -2;
    int width_ = 0;
};

int importRecord(const CommandLineSetup& setup, QTextStream& out, QTextStream& err)
{
    const std::unique_ptr<HistoryStore> store = openHistory(setup, err);
    ProgressLine line(err);
    ImportProgressFn progress;
    if (setup.progressLine)
        progress = [&line](const ImportProgress& p) { line.show(p); };
    const ImportOutcome outcome = importHistory(setup.historySource, *store, progress);
    line.end();
    if (!outcome.ok()) {
        say(err, outcome.failure);
        return kExitNothingToShow;
    }
    out << importDoneText(outcome) << '\n';
    return kExitShown;
}

int run(const CommandLineRequest& request, const CommandLineSetup& setup, QTextStream& out, QTextStream& err)
{
    if (request.action == CommandLineRequest::Action::ImportHistory)
        return importRecord(setup, out, err);
    if (request.action == CommandLineRequest::Action::ExportCsv && request.range != CommandLineRequest::Range::Report)
        return exportHistory(request, setup, out, err);

    QString failure;
    const std::optional<LoadedReport> loaded = loadReport(request, setup, err, failure);
    if (!loaded) {
        say(err, failure);
        if (request.json)
            out << statusLine(errorStatusJson(failure)) << '\n';
        return kExitNothingToShow;
    }
    keepInHistory(*loaded, setup, err);

    const std::vector<KIndexPoint>& points = loaded->content.points;
    const KeptForecast forecast = loadForecast(request, setup, points, err);
    if (request.action == CommandLineRequest::Action::ExportCsv) {
        std::vector<CsvRow> rows = reportRows(points);
        const std::vector<CsvRow> ahead = forecastRows(forecast.shown);
        rows.insert(rows.end(), ahead.begin(), ahead.end());
        writeCsv(out, std::move(rows), CsvColumns::TimeValueAndKind);
        return kExitShown;
    }
    const Summary summary = buildSummary(loaded->bytes, points, setup.clock(), kFixedFormat, forecast.shown);
    if (request.json)
        out << statusLine(statusJson(summary, points)) << '\n';
    else
        out << summaryLine(summary) << '\n';
    out.flush();
    if (request.notify)
        alertIfDue(*loaded, forecast, setup, err);
    return kExitShown;
}

} // namespace

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

int runCommandLine(const QStringList& arguments, const CommandLineSetup& setup, QTextStream& out,
                   QTextStream& err)
{
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    int status = kExitUsage;
    if (!parsed.request) {
        say(err, parsed.usageError);
    } else if (parsed.request->action == CommandLineRequest::Action::Help) {
        out << parsed.helpText;
        status = kExitShown;
    } else if (parsed.request->action == CommandLineRequest::Action::Version) {
        out << kProgram << ' ' << QCoreApplication::applicationVersion() << '\n';
        status = kExitShown;
    } else {
        // Nothing below throws for a missing or damaged report; anything else still ends in one line.
        try {
            status = run(*parsed.request, setup, out, err);
        } catch (const std::exception& e) {
            say(err, QString::fromLocal8Bit(e.what()));
            status = kExitNothingToShow;
        }
    }
    out.flush();
    return status;
}

} // namespace kp
