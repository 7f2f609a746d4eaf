// kpviewer's options, declared and checked in one place: what each option says in --help, which
// combinations make sense, and the request they make. A new option adds its declaration, its
// field in CommandLineRequest and, if it goes only with some others, a usage rule, all in
// commandlineoptions.cpp.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kp {

// What the command line asks for.
struct CommandLineRequest
{
    enum class Action { Help, Version, Summary, ExportCsv, ImportHistory };
    // What --export-csv writes: the report's 30 days ("30d"), or from the history the last year
    // ("1y") or everything ("all").
    enum class Range { Report, Year, All };
    Action action = Action::Summary;
    bool offline = false; // read the copy only; no download
    bool json = false;    // the summary as one line of JSON for a status bar
    bool notify = false;  // alert as the window does, under the settings file's threshold and state
    Range range = Range::Report;
};

// A request, or the usage error (one line, without the program's name) that stops the run.
struct ParsedCommandLine
{
    std::optional<CommandLineRequest> request;
    QString usageError;
    QString helpText; // what --help prints
};

// Parses the program's arguments (the first is the program itself).
ParsedCommandLine parseCommandLine(const QStringList& arguments);

} // namespace kp
