// Reading GFZ Potsdam's record of the planetary K index since 1932 (the file Kp_ap_since_1932.txt,
// published under CC BY 4.0): bytes in, one interval per data line out, as plain data.
//
// The layout: comment lines start with "#"; every other line that holds anything is one
// three-hour interval, ten fields between blanks:
//
//     1932 01 01 00.0 01.50     0.00000     0.06250  3.333  18 1
//     year month day, the interval's start and mid hour as decimals, the start and the mid as days
//     since 1932-01-01 00:00 UTC, Kp as a decimal in thirds (-1.000 when missing), ap (-1 when
//     missing), and the flag D: 1 definitive, 0 preliminary.
//
// Each line's fate is decided by the line alone (readRecordLine): a comment, a blank line, an
// interval, or refused with the reason. Whether the whole file reads as the record (checkRecord)
// is decided from what the scan found: enough intervals, none refused, in time order, and a last
// line that is news (GFZ updates the record daily): within kMaxRecordAgeSeconds before now and no
// more than a day after it (report/aheadofnow.h). What it holds for intervals after now is never
// stored (store/historystore.h).
#pragma once

#include "platform/kpinterval.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kp {

// The credit the record's licence asks for wherever its values are shown.
inline constexpr char kRecordCredit[] = "Kp record: GFZ Potsdam (CC BY 4.0)";

// Largest record taken; the whole record is about 20 MB.
inline constexpr qsizetype kMaxRecordSize = qsizetype(64) * 1024 * 1024;
// Fewest intervals a file must hold to read as the record: one year's.
inline constexpr qsizetype kMinRecordIntervals = 8 * 365;
// How long before now the record's last line may lie.
inline constexpr qint64 kMaxRecordAgeSeconds = 28 * 24 * 3600;

struct RecordInterval
{
    qint64 start = 0;        // the interval's start, UTC seconds since 1970
    double kp = 0;           // quiet NaN when missing
    QString text;            // the Kp field as written ("3.333"); empty when missing
    bool definitive = false; // the flag D
};

enum class RecordLineKind {
    Comment,  // starts with "#"
    Blank,    // empty or blanks only
    Interval, // one interval
    Refused,  // anything else; the reason says why
};

struct RecordLine
{
    RecordLineKind kind = RecordLineKind::Blank;
    RecordInterval interval; // when kind is Interval
    QString reason;          // when kind is Refused
};

// What a scan found.
struct RecordContent
{
    std::vector<RecordInterval> intervals; // in the file's order
    qsizetype refusedLines = 0;
    qsizetype firstRefusedLine = 0;  // counting from 1; 0 when none was refused
    QString firstRefusedReason;      // why, with the line's first words
    qsizetype firstUnorderedLine = 0; // the first interval not later than the one before; 0 when none
};

// The fate of one line (without its line end).
RecordLine readRecordLine(QByteArrayView line);

// Scans the whole file into `out` (replacing what it held). Lines end with "\n" or "\r\n".
void scanRecord(QByteArrayView bytes, RecordContent& out);

// The empty text when a scanned file reads as the record at `now`; otherwise the reason ("the
// server sent something that is not a Kp record: <its first words>", "line 12 of the Kp record is
// damaged (...)", "the Kp record is out of date: its last line is for ..."). `bytes` are the
// file's, for the words shown and the size cap.
QString checkRecord(const QByteArray& bytes, const RecordContent& content, const QDateTime& now);

// When the record was issued, as far as its content tells: the end of its last interval with a
// value (a record is written after its newest value). nullopt when it holds no value.
std::optional<qint64> recordIssueTime(const RecordContent& content);

} // namespace kp
