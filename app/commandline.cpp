#include "app/commandline.h"

#include "app/alertpath.h"
#include "app/commandlineoptions.h"
#include "app/csvexport.h"
#include "app/downloadnotice.h"
#include "app/forecastdownload.h"
#include "app/historyimport.h"
#include "app/importprogresstext.h"
#include "app/notifier.h"
#include "app/reportdownload.h"
#include "app/reporthistory.h"
#include "app/reportload.h"
#include "app/settings.h"
#include "app/statusjson.h"
#include "app/summary.h"
#include "app/transitions.h"
#include "app/viewertexts.h"
#include "platform/escapedtext.h"

#include <QCoreApplication>
#include <exception>
#include <memory>
#include <optional>
#include <unistd.h>
#include <variant>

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

// A run of the window's model: the report downloaded (unless offline) and read, then each effect
// its transitions ask for carried out at once (the history's merge, the forecast's copy read and
// its fetch), except the alerts, which wait until the output is written.
class ModelRun
{
public:
    ModelRun(const CommandLineRequest& request, const CommandLineSetup& setup, QTextStream& err,
             bool forecast)
        : request_(request), setup_(setup), err_(err),
          // The file's own warnings name the program already.
          settings_(setup.settingsFile, [&err](const QString& line) { writeLine(err, line); })
    {
        // The settings file is read only for --notify (its threshold and kept states); the command
        // line keeps no watch.
        WatchSettings watch;
        if (request.notify)
            watch = settings_.watchSettings();
        watch.refreshAutomatically = false;
        model_ = initialModel(watch, HistoryRange::Report, kFixedFormat, setup.clock());
        model_.copyTime = CopyTime::Utc;
        model_.sources.forecast = forecast && !request.offline && !fetchWays(setup.forecastSource).empty();
        model_.nowCharacters = NowCharacters::Ascii;
    }

    // Shows the report: false, with `failure` set, when there is nothing to show. When the
    // download fails and a copy is there, standard error says so and why.
    bool showReport(QString& failure)
    {
        model_ = pressed(std::move(model_)).model;
        std::optional<FetchOutcome> outcome;
        if (!request_.offline)
            outcome = downloadReport(setup_.source, setup_.localFile, setup_.clock);
        const CopyState copy = copyState(setup_.localFile);
        if (outcome && !outcome->ok()) {
            const Notice notice = downloadNotice(*outcome, copy, kFixedFormat, CopyTime::Utc);
            if (!copy.exists) {
                failure = notice.text;
                return false;
            }
            say(err_, notice.text);
        }
        LoadedReport loaded = readReportCopy(setup_.localFile, kFixedFormat, setup_.clock());
        if (!loaded.read) {
            failure = QStringLiteral("cannot read %1: %2").arg(setup_.localFile, loaded.failure);
            return false;
        }
        if (!loaded.whole())
            say(err_, QStringLiteral("%1 is shown up to the day it could not read: %2")
                          .arg(setup_.localFile, loaded.failure));
        apply(reportArrived(std::move(model_),
                            {outcome, copy, std::move(loaded), setup_.clock(), 0, keptAlert()}));
        // Why no forecast is shown, or that an older one is; the report is shown all the same.
        if (!model_.forecast.notice.isEmpty())
            say(err_, model_.forecast.notice);
        return true;
    }

    // The now part: the now sources fetched (the kept copies read only, offline), shown in the
    // summary, and the early alert decided under the report's kept state. Whatever becomes of it,
    // the report is shown as it is.
    void showNow()
    {
        const bool download = !request_.offline;
        if (download && !setup_.nowSources.any())
            return;
        const auto reading = std::make_shared<const NowReading>(
            fetchNowSources(setup_.nowSources, setup_.localFile, download));
        if (!reading->shown())
            return;
        apply(nowcastArrived(std::move(model_), {reading, download, setup_.clock(), 0, keptAlert()}));
    }

    // The alerts the run decided, under the same rules and the same kept states as the window's:
    // sent when --notify asks for them, to standard error where no notification service takes one.
    void sendAlerts()
    {
        if (!request_.notify)
            return;
        for (const SendAlert& alert : alerts_) {
            keepAlertState(settings_, alert);
            if (!sendNotification(alert.message))
                say(err_, alert.message.summary + QStringLiteral(": ") + alert.message.body);
        }
    }

    const ViewerModel& model() const { return model_; }

private:
    // The measured values' and the estimate's kept state: an alert this run decided already counts,
    // though it is kept only when it is sent, after the output.
    AlertState keptAlert() const
    {
        if (!request_.notify)
            return {};
        for (auto alert = alerts_.rbegin(); alert != alerts_.rend(); ++alert) {
            if (alert->source != AlertSource::Forecast)
                return alert->reportState;
        }
        return settings_.alertState();
    }

    void apply(Step step)
    {
        model_ = std::move(step.model);
        for (const Effect& effect : step.effects)
            std::visit([this](const auto& e) { carryOut(e); }, effect);
    }

    void carryOut(const MergeIntoHistory& merge) { keepInHistory(*merge.report); }
    void carryOut(const ReadForecastCopy& read) { forecastRead(std::nullopt, read.last); }
    void carryOut(const FetchForecast&)
    {
        const QString path = forecastCopyPath(setup_.localFile);
        forecastRead(downloadForecast(setup_.forecastSource, path, setup_.clock), true);
    }
    void carryOut(const SendAlert& alert) { alerts_.push_back(alert); }
    // Said already, or not asked of a run: a box, the window's reads and choices.
    void carryOut(const ShowFailure&) {}
    void carryOut(const FetchReport&) {}
    void carryOut(const FetchNowcast&) {}
    void carryOut(const ReadHistory&) {}
    void carryOut(const SaveRange&) {}
    void carryOut(const SaveWatchSettings&) {}

    void forecastRead(std::optional<FetchOutcome> fetched, bool last)
    {
        ForecastAlertState kept;
        if (request_.notify && last)
            kept = settings_.forecastAlertState();
        apply(forecastArrived(std::move(model_),
                              {std::move(fetched),
                               readForecastCopy(forecastCopyPath(setup_.localFile), setup_.clock()), last,
                               setup_.clock(), kept}));
    }

    // Every report loaded goes into the history; when it cannot, the report is still shown.
    void keepInHistory(const LoadedReport& loaded);

    const CommandLineRequest& request_;
    const CommandLineSetup& setup_;
    QTextStream& err_;
    SettingsFile settings_;
    ViewerModel model_;
    std::vector<SendAlert> alerts_;
};

// Opens the history; what its opening says (a damaged file moved aside, no history kept) goes to
// standard error.
std::unique_ptr<HistoryStore> openHistory(const CommandLineSetup& setup, QTextStream& err)
{
    auto store = std::make_unique<HistoryStore>(setup.historyPath, setup.clock);
    if (const QString notice = store->notice(); !notice.isEmpty())
        say(err, notice);
    return store;
}

void ModelRun::keepInHistory(const LoadedReport& loaded)
{
    const std::unique_ptr<HistoryStore> store = openHistory(setup_, err_);
    if (!store->isOpen())
        return;
    const MergeResult merged = mergeReportIntoHistory(*store, loaded);
    if (!merged.ok)
        say(err_, QStringLiteral("The report was not kept in the history: %1").arg(merged.failure));
}

// --export-csv of the last year or of all time: the report loaded and kept first (a failure is
// said and passed over), then the stored values.
int exportHistory(const CommandLineRequest& request, const CommandLineSetup& setup, QTextStream& out,
                  QTextStream& err)
{
    QString failure;
    ModelRun reportRun(request, setup, err, false);
    if (!reportRun.showReport(failure))
        say(err, failure);
    const std::unique_ptr<HistoryStore> store = openHistory(setup, err);
    if (!store->isOpen())
        return kExitNothingToShow;
    const bool year = request.range == CommandLineRequest::Range::Year;
    const HistorySpanAsked span = historyRangeSpan(request.range, setup.clock());
    // The stored values alone: the gaps between them would cost the whole span.
    const HistoryColumns columns = store->readStored(span.from, span.to, &failure);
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
    if (request.action == CommandLineRequest::Action::ExportCsv &&
        request.range != CommandLineRequest::Range::Report)
        return exportHistory(request, setup, out, err);

    QString failure;
    ModelRun reportRun(request, setup, err, true);
    if (!reportRun.showReport(failure)) {
        say(err, failure);
        if (request.json)
            out << statusLine(errorStatusJson(failure)) << '\n';
        return kExitNothingToShow;
    }
    if (request.action == CommandLineRequest::Action::ExportCsv) {
        writeCsv(out, csvRows(reportRun.model()), CsvColumns::TimeValueAndKind);
        return kExitShown;
    }
    reportRun.showNow();
    const ViewerModel& model = reportRun.model();
    const Summary summary = summaryOf(model).value();
    if (request.json)
        out << statusLine(statusJson(summary, reportPoints(model))) << '\n';
    else
        out << summaryLine(summary) << '\n';
    out.flush();
    reportRun.sendAlerts();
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
