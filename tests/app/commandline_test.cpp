// The real kpviewer binary run as a separate process with no display, for everything that needs
// no network: --help and --version, usage errors, and the copy read with --offline (summary, JSON,
// CSV), with and without a copy. The downloads are in commandline_download_test.cpp.
#include "testing/testfiles.h"
#include "tests/app/commandlineprocess.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kptest::endedWith;
using kptest::oneMessage;
using kptest::runProgram;

constexpr int kShown = 0;
constexpr int kNothingToShow = 1;
constexpr int kUsage = 2;
const QString kCopy = QStringLiteral("DGD.txt");

// A folder for one run, with a copy of a sample report in it when `fixture` is given.
class RunFolder
{
public:
    explicit RunFolder(const char* fixture = nullptr)
    {
        if (fixture)
            copied_ = QFile::copy(kptest::fixturePath(QString::fromLatin1(fixture)), dir_.filePath(kCopy));
    }
    bool ok() const { return dir_.isValid() && copied_; }
    QString path() const { return dir_.path(); }
    QString copyPath() const { return dir_.filePath(kCopy); }
    QStringList entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir dir_;
    bool copied_ = true;
};

kptest::ProcessRun kpviewer(const QStringList& arguments, const RunFolder& folder)
{
    return runProgram(kptest::kKpviewer, arguments, folder.path());
}

// ---- help, version, usage errors ---------------------------------------------------------------

TEST(CommandLine, HelpListsEveryOptionAndVersionIsTheProjects)
{
    RunFolder folder;
    ASSERT_TRUE(folder.ok());
    for (const char* help : {"--help", "-h"}) {
        const kptest::ProcessRun run = kpviewer({QString::fromLatin1(help)}, folder);
        ASSERT_TRUE(endedWith(run, kShown)) << help;
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        for (const char* option :
             {"--summary", "--export-csv", "--range", "--offline", "--json", "--notify", "--import-history",
              "--version"})
            EXPECT_TRUE(run.out.contains(QLatin1String(option)))
                << option << " missing in " << run.out.toStdString();
    }
    for (const char* version : {"--version", "-v"}) {
        const kptest::ProcessRun run = kpviewer({QString::fromLatin1(version)}, folder);
        ASSERT_TRUE(endedWith(run, kShown)) << version;
        EXPECT_EQ(run.out, QStringLiteral("kpviewer " KP_PROJECT_VERSION "\n"));
        EXPECT_TRUE(run.err.isEmpty());
    }
    EXPECT_TRUE(folder.entries().isEmpty()) << "help and version touch no file";
}

// The help names the program as the user calls it, not the path it was started from, and offers
// no help it does not give.
TEST(CommandLine, HelpNamesTheProgramAndPromisesNoMore)
{
    RunFolder folder;
    ASSERT_TRUE(folder.ok());
    const kptest::ProcessRun run = kpviewer({QStringLiteral("--help")}, folder);
    ASSERT_TRUE(endedWith(run, kShown));
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: kpviewer [options]\n"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("help-all"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Qt specific"))) << run.out.toStdString();
}

// Without options kpviewer opens its window; with no display it says so on one line and how to
// get the summary without one, instead of Qt's abort.
TEST(CommandLine, WindowWithoutADisplaySaysSoOnOneLine)
{
    const struct
    {
        const char* name;
        QStringList environment; // NAME=value pairs added to an environment without a display
        const char* message;
    } cases[] = {
        {"NoDisplayAtAll",
         {},
         "kpviewer: the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set; "
         "kpviewer --summary works without one"},
        // Qt's platform plug-in is tried: it finds no display to open.
        {"DisplayThatIsNotThere",
         {"DISPLAY=:9393"},
         "kpviewer: the window needs a display, and Qt could not open one: "},
        {"PlatformChosenWithoutItsDisplay",
         {"QT_QPA_PLATFORM=xcb"},
         "kpviewer: the window needs a display, and Qt could not open one: "},
    };
    RunFolder folder;
    ASSERT_TRUE(folder.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        for (const QString& pair : c.environment)
            environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        const kptest::ProcessRun run = runProgram(kptest::kKpviewer, {}, folder.path(), environment);
        EXPECT_TRUE(endedWith(run, kNothingToShow));
        EXPECT_TRUE(oneMessage(run, QString::fromLatin1(c.message)));
        EXPECT_TRUE(run.err.trimmed().endsWith(QStringLiteral("kpviewer --summary works without one")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_TRUE(folder.entries().isEmpty()) << folder.entries().join(' ').toStdString();
}

TEST(CommandLine, UsageErrorsExitTwoWithOneLineAndNoData)
{
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"--summary", "now"}, "unexpected argument 'now'"},
        {{"--offline"}, "--offline goes with --summary or --export-csv"},
        {{"--offline", "--json"}, "--offline goes with --summary or --export-csv"},
        {{"--json"}, "--json goes with --summary"},
        {{"--export-csv", "--json"}, "--json goes with --summary, not with --export-csv"},
        {{"--notify"}, "--notify goes with --summary"},
        {{"--offline", "--notify"}, "--offline goes with --summary or --export-csv"},
        {{"--export-csv", "--notify"}, "--notify goes with --summary, not with --export-csv"},
        {{"--summary", "--export-csv", "--offline"}, "give either --summary or --export-csv, not both"},
        {{"--"}, "nothing to do: give --summary, --export-csv or --import-history"},
        {{"--range", "1y"}, "--range goes with --export-csv"},
        {{"--summary", "--range", "all"}, "--range goes with --export-csv"},
        {{"--export-csv", "--range", "2y"}, "--range takes 30d, 1y or all, not '2y'"},
        {{"--export-csv", "--range"}, "Missing value after '--range'"},
        {{"--import-history", "--summary"}, "give --import-history alone"},
        {{"--import-history", "--export-csv", "--range", "all"}, "give --import-history alone"},
        {{"--import-history", "--offline"}, "--offline goes with --summary or --export-csv"},
        // Qt's help of its own options is not offered: the window takes none of them.
        {{"--help-all"}, "Unknown option 'help-all'"},
        // A word after one dash is named as written, not as a run of one-letter options; Qt's
        // options of the window are set in the environment.
        {{"-platform", "offscreen"},
         "Unknown option '-platform'; the window takes Qt's options from the environment: "
         "QT_QPA_PLATFORM=offscreen instead of -platform offscreen; see --help"},
        {{"-platform=xcb"},
         "Unknown option '-platform'; the window takes Qt's options from the environment: "
         "QT_QPA_PLATFORM=xcb instead of -platform xcb"},
        {{"-platform"},
         "Unknown option '-platform'; the window takes Qt's options from the environment: "
         "QT_QPA_PLATFORM instead of -platform"},
        {{"--summary", "-offline"}, "Unknown option '-offline'; see --help"},
        {{"--summary", "-x"}, "Unknown option 'x'"},
        // After "--" every word is an argument.
        {{"--summary", "--", "-platform"}, "unexpected argument '-platform'"},
    };
    RunFolder folder("DGD.txt");
    ASSERT_TRUE(folder.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const kptest::ProcessRun run = kpviewer(c.arguments, folder);
        EXPECT_TRUE(endedWith(run, kUsage));
        EXPECT_TRUE(oneMessage(run, QString::fromLatin1(c.message)));
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

// ---- the copy, offline -------------------------------------------------------------------------

TEST(CommandLineOffline, SummaryOfEachSampleReportOnOneLine)
{
    // The real program uses the system's clock: whether the newest value is stale depends on the day.
    const struct
    {
        const char* fixture;
        const char* line;
    } cases[] = {
        {"DGD.txt", "Issued 14.12.26 02:30 UTC. Latest Kp 4o at 14.12.26 09:00 UTC. Level: active."},
        {"DGD-integer-kp.txt",
         "Issued 30.06.21 02:30 UTC. Latest Kp 4o at 30.06.21 15:00 UTC. Level: active."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        RunFolder folder(c.fixture);
        ASSERT_TRUE(folder.ok());
        const QByteArray before = kptest::readAll(folder.copyPath());
        const QRegularExpression whole(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(QString::fromLatin1(c.line)) +
            QStringLiteral("( The newest value is \\d+ (hours?|days?) old\\.)?\\n")));
        // The same texts in a locale whose times are written "09.00": scripts read one format.
        for (const char* locale : {"C.UTF-8", "fi_FI.UTF-8"}) {
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
            environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
            const kptest::ProcessRun run =
                runProgram(kptest::kKpviewer, {"--summary", "--offline"}, folder.path(), environment);
            ASSERT_TRUE(endedWith(run, kShown)) << locale;
            EXPECT_TRUE(whole.match(run.out).hasMatch()) << locale << ": " << run.out.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
        EXPECT_EQ(kptest::readAll(folder.copyPath()), before);
    }
}

// The rows of a CSV export: each "moment,value,kind" line after the header.
struct CsvCase
{
    const char* fixture;
    const char* first;
    const char* last;
    const char* known; // a row in the middle, its value as the report writes it
    QStringList gaps;  // the moments of the empty values
};

TEST(CommandLineOffline, CsvHasEveryIntervalInOrderWithGapsEmpty)
{
    const CsvCase cases[] = {
        {"DGD.txt",
         "2026-11-15T00:00:00Z,0.67,report",
         "2026-12-14T21:00:00Z,,report",
         "2026-12-05T06:00:00Z,0.00,report",
         {"2026-12-05T09:00:00Z", "2026-12-14T12:00:00Z", "2026-12-14T15:00:00Z", "2026-12-14T18:00:00Z",
          "2026-12-14T21:00:00Z"}},
        {"DGD-integer-kp.txt",
         "2021-06-01T00:00:00Z,7,report",
         "2021-06-30T21:00:00Z,,report",
         "2021-06-21T06:00:00Z,7,report",
         {"2021-06-21T09:00:00Z", "2021-06-30T18:00:00Z", "2021-06-30T21:00:00Z"}},
    };
    constexpr int kDays = 30;
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        RunFolder folder(c.fixture);
        ASSERT_TRUE(folder.ok());
        const kptest::ProcessRun run = kpviewer({"--export-csv", "--offline"}, folder);
        ASSERT_TRUE(endedWith(run, kShown));
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        ASSERT_TRUE(run.out.endsWith(QLatin1Char('\n')));
        QStringList rows = run.out.split(QLatin1Char('\n'));
        rows.removeLast();
        ASSERT_EQ(rows.size(), 1 + 8 * kDays);
        EXPECT_EQ(rows.takeFirst(), QStringLiteral("time_utc,kp,kind"));
        EXPECT_EQ(rows.front(), QLatin1String(c.first));
        EXPECT_EQ(rows.back(), QLatin1String(c.last));
        EXPECT_TRUE(rows.contains(QLatin1String(c.known)));

        QStringList gaps;
        QDateTime previous;
        for (const QString& row : rows) {
            const QStringList fields = row.split(QLatin1Char(','));
            ASSERT_EQ(fields.size(), 3) << row.toStdString();
            EXPECT_EQ(fields[2], QStringLiteral("report"));
            const QDateTime moment = QDateTime::fromString(fields[0], Qt::ISODate);
            ASSERT_TRUE(moment.isValid() && fields[0].endsWith(QLatin1Char('Z'))) << row.toStdString();
            if (previous.isValid()) {
                EXPECT_EQ(previous.secsTo(moment), 3 * 3600) << row.toStdString();
            }
            previous = moment;
            if (fields[1].isEmpty())
                gaps << fields[0];
        }
        EXPECT_EQ(gaps, c.gaps);
    }
}

TEST(CommandLineOffline, NoCopyIsNothingToShowAndCreatesNothing)
{
    const QStringList runs[] = {
        {"--summary", "--offline"}, {"--export-csv", "--offline"}, {"--offline", "--summary", "--json"}};
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        RunFolder folder;
        ASSERT_TRUE(folder.ok());
        const kptest::ProcessRun run = kpviewer(arguments, folder);
        EXPECT_TRUE(endedWith(run, kNothingToShow));
        EXPECT_TRUE(oneMessage(run, QStringLiteral("cannot read DGD.txt: File not found")));
        if (arguments.contains(QStringLiteral("--json"))) {
            // A status bar still gets JSON it can show.
            ASSERT_TRUE(run.out.endsWith(QLatin1Char('\n')) && run.out.count(QLatin1Char('\n')) == 1)
                << run.out.toStdString();
            QJsonParseError error;
            const QJsonObject status = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
            ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
            EXPECT_EQ(status.value("class").toString(), QStringLiteral("error"));
            EXPECT_EQ(status.value("text").toString(), QStringLiteral("Kp ?"));
            EXPECT_EQ(status.value("percentage").toInt(-1), 0);
            EXPECT_TRUE(status.value("tooltip").toString().contains(QStringLiteral("File not found")));
        } else {
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        }
        EXPECT_TRUE(folder.entries().isEmpty()) << folder.entries().join(' ').toStdString();
    }
}

TEST(CommandLineOffline, CopyThatCannotBeReadIsNothingToShow)
{
    RunFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(QDir(folder.path()).mkdir(kCopy)); // a folder where the copy should be
    const kptest::ProcessRun run = kpviewer({"--summary", "--offline"}, folder);
    EXPECT_TRUE(endedWith(run, kNothingToShow));
    EXPECT_TRUE(oneMessage(run, QStringLiteral("cannot read DGD.txt: ")));
    EXPECT_TRUE(run.out.isEmpty());
}

// Nothing dated after now is trusted: a copy issued in 2099 (put there by hand, or by a kpviewer
// before this rule) is refused whole, with the reason; nothing is shown and the file stays as it is.
TEST(CommandLineOffline, CopyIssuedAfterNowIsRefusedWhole)
{
    RunFolder folder("DGD.txt");
    ASSERT_TRUE(folder.ok());
    const QByteArray ahead = kptest::readAll(folder.copyPath()).replace("14 Dec 2026", "14 Dec 2099");
    ASSERT_TRUE(kptest::writeAll(folder.copyPath(), ahead));
    for (const QStringList& arguments :
         {QStringList{"--summary", "--offline"}, QStringList{"--export-csv", "--offline"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const kptest::ProcessRun run = kpviewer(arguments, folder);
        EXPECT_TRUE(endedWith(run, kNothingToShow));
        EXPECT_TRUE(
            oneMessage(run, QStringLiteral("cannot read DGD.txt: the report's issue time, 14.12.2099 02:30 "
                                           "UTC, lies more than a day after now")));
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(kptest::readAll(folder.copyPath()) == ahead);
    }
}

// A copy whose second day has a date that is no date: the first day is shown, and why no more.
TEST(CommandLineOffline, CopyReadInPartShowsItsFirstDaysAndSaysWhy)
{
    RunFolder folder;
    ASSERT_TRUE(folder.ok());
    const QByteArray values = "    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   ";
    ASSERT_TRUE(kptest::writeAll(
        folder.copyPath(), "#  Date        A     K-indices        A     K-indices        A     K-indices\n"
                           "2026 12 13" +
                               values + "1.00 2.00 3.00 4.00 5.00 6.00 7.00 7.67\n" + "2026 13 01" + values +
                               "1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00\n"));
    const kptest::ProcessRun summary = kpviewer({"--summary", "--offline"}, folder);
    EXPECT_TRUE(endedWith(summary, kShown));
    EXPECT_TRUE(
        summary.out.startsWith(QStringLiteral("Latest Kp 8- at 13.12.26 21:00 UTC. Level: G4 severe storm.")))
        << summary.out.toStdString();
    EXPECT_TRUE(oneMessage(summary, QStringLiteral("DGD.txt is shown up to the day it could not read: "
                                                   "'01.13.2026' is not a valid date")));
    const kptest::ProcessRun csv = kpviewer({"--export-csv", "--offline"}, folder);
    EXPECT_TRUE(endedWith(csv, kShown));
    EXPECT_EQ(csv.out.count(QLatin1Char('\n')), 1 + 8);
    EXPECT_TRUE(csv.out.endsWith(QStringLiteral("\n2026-12-13T21:00:00Z,7.67,report\n"))) << csv.out.toStdString();
}

// A date field with a terminal's escape sequences (set the title, clear the screen by ESC and by
// the one-byte CSI, \233) and markup: the message shows every control byte escaped, none raw.
TEST(CommandLineOffline, ControlBytesOfTheCopyAreShownEscaped)
{
    RunFolder folder;
    ASSERT_TRUE(folder.ok());
    const QByteArray values = "    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   ";
    ASSERT_TRUE(kptest::writeAll(
        folder.copyPath(), "#  Date        A     K-indices        A     K-indices        A     K-indices\n"
                           "2026 12 13" +
                               values + "1.00 2.00 3.00 4.00 5.00 6.00 7.00 7.67\n" +
                               "2026 12 \x1b]0;owned\x07<b>1</b>\x1b[2J\2332J" + values +
                               "1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00\n"));
    const kptest::ProcessRun run = kpviewer({"--summary", "--offline"}, folder);
    EXPECT_TRUE(endedWith(run, kShown));
    EXPECT_TRUE(oneMessage(run, QStringLiteral("DGD.txt is shown up to the day it could not read: "
                                               "'\\x1b]0;owned\\x07<b>1</b>\\x1b[2J\\x9b2J.12.2026' is not a "
                                               "valid date")));
    for (const QChar c : run.err.chopped(1)) {
        EXPECT_NE(c.category(), QChar::Other_Control)
            << "a raw control character U+" << std::hex << int(c.unicode());
    }
}

} // namespace
