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
// The program as the help's usage line names it, whatever path it was started from.
const QString kProgram = QStringLiteral("kpviewer");

// Qt's options of a window that have a variable in the environment: the window takes them from
// there, since kpviewer with any option runs without one.
const struct
{
    const char* option;
    const char* variable;
} kQtWindowOptions[] = {
    {"-platform", "QT_QPA_PLATFORM"},
    {"-platformtheme", "QT_QPA_PLATFORMTHEME"},
    {"-display", "DISPLAY"},
    {"-style", "QT_STYLE_OVERRIDE"},
};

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

// The usage error for the first word after a single dash ("-platform"), which QCommandLineParser
// would read as a run of one-letter options and name letter by letter ("Unknown options: p, l,
// a, ..."); none when there is no such word before "--". kpviewer has no one-letter options that
// run together, so such a word is always unknown; it is named as written, and for Qt's options of
// a window the variable to set instead.
std::optional<QString> wordAfterOneDash(const QStringList& arguments,
                                        const QList<QCommandLineOption>& options)
{
    QStringList takingValues;
    for (const QCommandLineOption& option : options) {
        if (!option.valueName().isEmpty())
            takingValues << option.names();
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const bool joinedValue = name.size() < argument.size();
        if (argument.startsWith(QLatin1String("--")) || name.size() == 2) {
            // A known option's value is the next argument, whatever it looks like.
            if (!joinedValue && takingValues.contains(name.mid(name.startsWith(QLatin1String("--")) ? 2 : 1)))
                ++i;
            continue;
        }
        if (!argument.startsWith(QLatin1Char('-')) || name.size() < 2)
            continue;
        QString error = QStringLiteral("Unknown option '%1'").arg(name);
        for (const auto& qt : kQtWindowOptions) {
            if (name != QLatin1String(qt.option))
                continue;
            const QString value = joinedValue ? argument.section(QLatin1Char('='), 1)
                                  : i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-'))
                                      ? arguments[i + 1]
                                      : QString();
            const QString variable = QLatin1String(qt.variable);
            error += QStringLiteral("; the window takes Qt's options from the environment: %1 instead of %2")
                         .arg(value.isEmpty() ? variable : variable + QLatin1Char('=') + value,
                              value.isEmpty() ? name : name + QLatin1Char(' ') + value);
        }
        return error + kSeeHelp;
    }
    return std::nullopt;
}

// Qt's help with the program named as the user calls it: Qt writes the path it was started from
// into the usage line ("Usage: /usr/bin/kpviewer [options]").
QString helpTextOf(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype options = text.lastIndexOf(QStringLiteral(" [options]"), lineEnd);
    if (text.startsWith(usage) && options >= usage.size())
        text.replace(usage.size(), options - usage.size(), kProgram);
    return text;
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    // Not Qt's help option: it adds --help-all, which promises Qt's options, and kpviewer takes none.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QList<QCommandLineOption> ours{options.summary, options.exportCsv, options.range,
                                         options.offline, options.json,      options.importHistory,
                                         options.notify};
    parser.addOptions(ours);

    ParsedCommandLine parsed;
    parsed.helpText = helpTextOf(parser);
    if (const std::optional<QString> error = wordAfterOneDash(arguments, ours)) {
        parsed.usageError = *error;
        return parsed;
    }
    if (!parser.parse(arguments)) {
        parsed.usageError = withoutFullStop(parser.errorText()) + kSeeHelp;
        return parsed;
    }
    if (parser.isSet(help)) {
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
