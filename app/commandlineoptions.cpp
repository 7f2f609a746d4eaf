#include "app/commandlineoptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <iterator>
#include <optional>

namespace kp {
namespace {

const QString kDescription = QStringLiteral(
    "Shows the planetary K-index of the last 30 days from NOAA's daily geomagnetic data report.\n"
    "Without options it opens the window. With options it runs without a window (no display\n"
    "needed), prints to standard output and exits: 0 when a report was shown (downloaded or the\n"
    "copy), 1 when there is nothing to show, 2 for a usage error. The report is kept as DGD.txt in\n"
    "the working directory, every value loaded in the history under $XDG_DATA_HOME/kpviewer. All\n"
    "times are UTC.");
const QString kSeeHelp = QStringLiteral("; see --help");

// The options kpviewer takes besides --help and --version.
struct Options
{
    QCommandLineOption summary{
        QStringLiteral("summary"),
        QStringLiteral("Download the report (FTP, then HTTPS) and print its summary on "
                       "one line: issue time, latest K value, level, age warning, the "
                       "forecast's highest level. When the download fails, the copy "
                       "DGD.txt is used.")};
    QCommandLineOption exportCsv{QStringLiteral("export-csv"),
                                 QStringLiteral("Download the report and print every value as CSV "
                                                "and the forecast (time_utc,kp,kind); a missing value is an "
                                                "empty field.")};
    QCommandLineOption range{QStringLiteral("range"),
                             QStringLiteral("With --export-csv: the report's 30 days (30d, the default), or "
                                            "the values of the history of the last year (1y) or of all "
                                            "time (all)."),
                             QStringLiteral("30d|1y|all")};
    QCommandLineOption importHistory{
        QStringLiteral("import-history"),
        QStringLiteral("Download GFZ Potsdam's Kp record since 1932 (about 20 MB, CC BY 4.0) and merge it "
                       "into the history; a progress line on standard error when it is a terminal.")};
    QCommandLineOption offline{QStringLiteral("offline"),
                               QStringLiteral("With --summary or --export-csv: read the copy DGD.txt, no "
                                              "download.")};
    QCommandLineOption json{QStringLiteral("json"),
                            QStringLiteral("With --summary: print one line of JSON for a status bar "
                                           "(text, tooltip, class, percentage).")};
    QCommandLineOption notify{
        QStringLiteral("notify"),
        QStringLiteral("With --summary: send a desktop notification when the latest value reaches the "
                       "alert threshold of the settings file, once per crossing, as the window does "
                       "(they share the state); without a notification service the alert goes to "
                       "standard error.")};
};

// What was given, for the rules.
struct Given
{
    bool summary = false;
    bool exportCsv = false;
    bool offline = false;
    bool json = false;
    bool range = false;
    bool importHistory = false;
    bool notify = false;
};

// A combination that makes no sense, and what the user is told. The first rule broken is reported.
struct UsageRule
{
    bool (*broken)(const Given&);
    const char* message;
};

constexpr UsageRule kUsageRules[] = {
    {[](const Given& g) { return g.offline && !g.summary && !g.exportCsv; },
     "--offline goes with --summary or --export-csv"},
    {[](const Given& g) { return g.json && g.exportCsv; },
     "--json goes with --summary, not with --export-csv"},
    {[](const Given& g) { return g.json && !g.summary; }, "--json goes with --summary"},
    {[](const Given& g) { return g.notify && g.exportCsv; },
     "--notify goes with --summary, not with --export-csv"},
    {[](const Given& g) { return g.notify && !g.summary; }, "--notify goes with --summary"},
    {[](const Given& g) { return g.summary && g.exportCsv; },
     "give either --summary or --export-csv, not both"},
    {[](const Given& g) { return g.range && !g.exportCsv; }, "--range goes with --export-csv"},
    {[](const Given& g) { return g.importHistory && (g.summary || g.exportCsv); },
     "give --import-history alone"},
    {[](const Given& g) { return !g.summary && !g.exportCsv && !g.importHistory; },
     "nothing to do: give --summary, --export-csv or --import-history"},
};

// Qt's parse errors end in a full stop; ours go on after it.
QString withoutFullStop(QString text)
{
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions({options.summary, options.exportCsv, options.range, options.offline, options.json,
                       options.importHistory, options.notify});

    ParsedCommandLine parsed;
    parsed.helpText = parser.helpText();
    if (!parser.parse(arguments)) {
        parsed.usageError = withoutFullStop(parser.errorText()) + kSeeHelp;
        return parsed;
    }
    // Qt adds --help-all beside --help; without a window there are no Qt options to add to the list.
    if (parser.isSet(help) || parser.optionNames().contains(QStringLiteral("help-all"))) {
        parsed.request = CommandLineRequest{CommandLineRequest::Action::Help};
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.request = CommandLineRequest{CommandLineRequest::Action::Version};
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.usageError =
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front()) + kSeeHelp;
        return parsed;
    }

    const Given given{parser.isSet(options.summary), parser.isSet(options.exportCsv),
                      parser.isSet(options.offline), parser.isSet(options.json),
                      parser.isSet(options.range),   parser.isSet(options.importHistory),
                      parser.isSet(options.notify)};
    for (const UsageRule& rule : kUsageRules) {
        if (rule.broken(given)) {
            parsed.usageError = QString::fromLatin1(rule.message) + kSeeHelp;
            return parsed;
        }
    }
    CommandLineRequest request;
    request.action = given.importHistory ? CommandLineRequest::Action::ImportHistory
                     : given.summary     ? CommandLineRequest::Action::Summary
                                         : CommandLineRequest::Action::ExportCsv;
    request.offline = given.offline;
    request.json = given.json;
    request.notify = given.notify;
    if (given.range) {
        const QString name = parser.value(options.range);
        const std::optional<HistoryRange> known = historyRangeFromKey(name);
        if (!known) {
            parsed.usageError = QStringLiteral("--range takes 30d, 1y or all, not '%1'").arg(name) + kSeeHelp;
            return parsed;
        }
        request.range = *known;
    }
    parsed.request = request;
    return parsed;
}

} // namespace kp
