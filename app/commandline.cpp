#include "app/commandline.h"

#include "app/commandlineoptions.h"
#include "app/csvexport.h"
#include "app/downloadnotice.h"
#include "app/reportdownload.h"
#include "app/reportload.h"
#include "app/statusjson.h"
#include "app/summary.h"

#include <QCoreApplication>
#include <exception>
#include <optional>

namespace kp {
namespace {

const QString kProgram = QStringLiteral("kpviewer");

// Not the user's locale: the same texts for every script.
const FormatSettings kFixedFormat{QLatin1Char('.'), QLatin1Char(','), QLatin1Char(':')};

// Writes one message to standard error: the program's name first, on one line.
void say(QTextStream& err, const QString& message)
{
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    err << kProgram << ": " << line << '\n';
    err.flush();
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

int run(const CommandLineRequest& request, const CommandLineSetup& setup, QTextStream& out, QTextStream& err)
{
    QString failure;
    const std::optional<LoadedReport> loaded = loadReport(request, setup, err, failure);
    if (!loaded) {
        say(err, failure);
        if (request.json)
            out << statusLine(errorStatusJson(failure)) << '\n';
        return kExitNothingToShow;
    }

    const std::vector<KIndexPoint>& points = loaded->content.points;
    if (request.action == CommandLineRequest::Action::ExportCsv) {
        writeCsv(out, reportRows(points));
        return kExitShown;
    }
    const Summary summary = buildSummary(loaded->bytes, points, setup.clock(), kFixedFormat);
    if (request.json)
        out << statusLine(statusJson(summary, points)) << '\n';
    else
        out << summaryLine(summary) << '\n';
    return kExitShown;
}

} // namespace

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
