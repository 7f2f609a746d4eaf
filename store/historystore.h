// The local history: every K value kpviewer has seen, one row per three-hour interval, in one
// SQLite file through Qt SQL (the QSQLITE driver). Made on first use; the schema is versioned with
// PRAGMA user_version and marked as ours with PRAGMA application_id. The write-ahead log and a
// busy timeout let the window and a command line run at once; each merge is one transaction, so
// the file holds everything from before it or everything from after it, also when the process is
// killed in the middle. A file that does not open as our store (truncated, garbage, another
// program's database) is moved aside with the time in its name and a new store is made; of
// several processes that open such a file at once, one moves it and the others use the new store.
// A file of an older schema is brought up to date in place, in one transaction.
//
// Beside the rows, the packed columns (store/historyblocks.h) hold the values and sources of every
// block of 2048 intervals as two BLOBs, for the chart's read of a long range; each merge builds the
// blocks it changed again from the rows, in its own transaction.
//
// The merge rules, per interval: a gap never replaces a value; a definitive value is never
// replaced by an estimate (a report or a preliminary record) and replaces any estimate; otherwise
// the value from the later issue wins, and an issue no later than the stored one changes nothing.
//
// Nothing dated after now is trusted. Now is the store's clock: it keeps no moment before
// kEarliestHistoryMoment or after now (a merge passes over such values, and what an older file
// holds there is never read back), and an issue time after now ranks below every other (a merge
// issued after now replaces no value of its standing; a value stored with such an issue, by an
// older kpviewer or before the clock was set back, is replaced by any issue no later than now).
//
// A store is used on the thread that made it (Qt SQL's rule); each thread or process opens its own.
#pragma once

#include "platform/clock.h"
#include "store/historyvalue.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QSqlDatabase;
class QSqlError;

namespace kp {

using namespace std::chrono_literals;

// Longest a merge waits for another process's merge or import to finish (a whole import of the
// record takes a few seconds).
inline constexpr std::chrono::milliseconds kHistoryBusyTimeout = 30s;

// Told how far a merge is, every few thousand values and at its end; returning false stops the
// merge, which then leaves the store as before.
using MergeProgress = std::function<bool(qint64 done, qint64 total)>;

struct MergeResult
{
    bool ok = false;      // committed
    bool stopped = false; // the progress callback asked to stop; nothing changed
    QString failure;      // why it failed; empty when committed or stopped
    qint64 changed = 0;   // intervals added or replaced
};

// The first and last stored moments and how many values there are.
struct HistorySpan
{
    qint64 first = 0;
    qint64 last = 0;
    qint64 count = 0;
};

// For tests of several processes at once: called each time an opening has judged the file at its
// path unusable, before that file is moved aside (tests hold processes there so that all of them
// judge one file before any moves it). None by default.
void setJudgedUnusableHook(std::function<void()> hook);

class HistoryStore
{
public:
    // Opens the store at `path`, making it (and its folder) when there is none. `clock` is the
    // store's now, and names a file moved aside.
    explicit HistoryStore(const QString& path, const Clock& clock = systemClock());
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool isOpen() const { return open_; }
    // Why the store could not be opened; empty when it is open.
    const QString& failure() const { return failure_; }
    // Where a file that did not open as our store was moved; empty when none was.
    const QString& movedAside() const { return movedAside_; }
    // What the window's notice says about the opening: the move, or why there is no store; empty
    // when it simply opened.
    QString notice() const;
    const QString& path() const { return path_; }
    // The store's now.
    QDateTime now() const { return clock_(); }

    // Merges `values` from a source issued at `issued` (UTC seconds) in one transaction; values
    // before kEarliestHistoryMoment or after now are passed over, as gaps are.
    MergeResult merge(const std::vector<HistoryValue>& values, qint64 issued,
                      const MergeProgress& progress = {});

    enum class Texts { Skip, Read };
    // The stored values with from <= moment < to, as columns with a gap at every mark between
    // them; the texts only when asked for. Nothing when the store cannot be read, and then
    // `failure` (when given) says why. Without the texts (the chart's read) it reads the packed
    // columns (store/historyblocks.h): a few BLOBs a year, so all of the record since 1932 costs
    // about what a year costs in rows. With them (the export) it reads the rows.
    HistoryColumns read(qint64 from, qint64 to, Texts texts = Texts::Skip, QString* failure = nullptr) const;
    // The same with their texts and without the gaps: one entry per stored value, so the time and
    // memory taken are in proportion to what is stored, however far apart the values lie (the
    // export).
    HistoryColumns readStored(qint64 from, qint64 to, QString* failure = nullptr) const;
    // nullopt when nothing is stored (or the store is not open).
    std::optional<HistorySpan> span() const;

private:
    enum class FileState { Empty, Ours, Older, Newer, NotOurs, Damaged, Failed };

    bool connect();
    void disconnect();
    FileState inspect();
    FileState inspectInTransaction(QSqlDatabase& db);
    bool prepareFile();
    // Makes the schema in an empty file, or brings a file of an older version up to date.
    bool makeSchema();
    std::optional<QSqlError> upgradeInTransaction(QSqlDatabase& db);
    bool fail(const QString& what, const QString& error);
    HistoryColumns readColumns(qint64 from, qint64 to, Texts texts, bool gaps, QString* failure) const;
    QString writeFailure(const QSqlError& error) const;
    bool readRows(QSqlDatabase& db, qint64 from, qint64 to, Texts texts, bool gaps, HistoryColumns& columns,
                  QSqlError& error) const;

    QString path_;
    QString connection_;
    Clock clock_;
    bool open_ = false;
    QString failure_;
    QString movedAside_;
};

} // namespace kp
