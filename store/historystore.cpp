#include "store/historystore.h"

#include "store/historyblocks.h"
#include "store/movedaside.h"
#include "store/sqlitereason.h"
#include "store/sqliteresult.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace kp {

namespace {

constexpr char kDriver[] = "QSQLITE";
// Marks the file as kpviewer's history ("KpHi").
constexpr qint64 kApplicationId = 0x4B704869;
// The schema's version; a file of a later version belongs to a newer kpviewer and is left alone.
// Version 2 added the packed columns (store/historyblocks.h); a file of version 1 is upgraded in
// place.
constexpr int kSchemaVersion = 2;
constexpr int kOldestUpgradedVersion = 1;
// How many values a merge writes between two calls of its progress callback.
constexpr qint64 kProgressEvery = 4096;
// Values per statement of a merge (five bound values each, far below SQLite's limit of 32766).
constexpr int kRowsPerStatement = 64;
constexpr int kValuesPerRow = 5;
// How often an opening judges the file at its path: again each time another process moved the
// judged file aside (or changed it) before this one could, and once more after its own move.
constexpr int kMaxJudgements = 8;

// The numbers of the stored sources, as SQL writes a list ("1, 2, 3").
QString storedSourceList()
{
    QStringList numbers;
    for (const HistorySource source : kStoredHistorySources)
        numbers << QString::number(int(source));
    return numbers.join(QLatin1String(", "));
}

// The definitive record's number, as SQL writes it.
QString definitive()
{
    return QString::number(int(HistorySource::DefinitiveRecord));
}

// A new store's schema.
QStringList schema()
{
    return {QStringLiteral("CREATE TABLE kp_values ("
                           " moment INTEGER PRIMARY KEY," // the interval's start, UTC seconds since 1970
                           " value REAL NOT NULL,"
                           " value_text TEXT NOT NULL," // as the source wrote it
                           " source INTEGER NOT NULL CHECK (source IN (%1)),"
                           " issued INTEGER NOT NULL)") // when the source was issued, UTC seconds
                .arg(storedSourceList()),
            historyBlocksTable(), QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId),
            QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)};
}

// What makes a store of version 1 one of version 2: the packed columns' table, built from the
// rows in the same transaction.
QStringList upgradeToBlocks()
{
    return {historyBlocksTable()};
}

// The merge rules as one statement: insert, or replace the stored value when the new one is
// definitive and the stored one is not, or when both are of the same standing and the new one was
// issued later. An issue after now (the last two values bound, UTC seconds) ranks below every
// other: the new one replaces nothing of its standing, the stored one is replaced by any issue no
// later than now. One statement writes `rows` values: through Qt SQL, a value costs less in
// fewer, larger statements.
QString mergeStatement(int rows)
{
    QString statement =
        QStringLiteral("INSERT INTO kp_values (moment, value, value_text, source, issued) VALUES ");
    for (int i = 0; i < rows; ++i)
        statement += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?)");
    return statement +
           QStringLiteral(" ON CONFLICT (moment) DO UPDATE SET value = excluded.value, value_text = "
                          "excluded.value_text, "
                          "source = excluded.source, issued = excluded.issued "
                          "WHERE (excluded.source = %1) > (kp_values.source = %1) "
                          "OR ((excluded.source = %1) = (kp_values.source = %1) AND excluded.issued <= ? "
                          "AND (excluded.issued > kp_values.issued OR kp_values.issued > ?))")
               .arg(definitive());
}

// The values with from <= moment < to (readColumns bounds the span to what the store keeps).
const QString kReadWithTexts = QStringLiteral("SELECT moment, value, source, value_text FROM kp_values WHERE "
                                              "moment >= ? AND moment < ? ORDER BY moment");
const QString kReadValues = QStringLiteral(
    "SELECT moment, value, source FROM kp_values WHERE moment >= ? AND moment < ? ORDER BY moment");
const QString kSpan = QStringLiteral(
    "SELECT min(moment), max(moment), count(*) FROM kp_values WHERE moment >= ? AND moment <= ?");

std::atomic<int> connectionCount{0};

std::function<void()>& judgedUnusableHook()
{
    static std::function<void()> hook;
    return hook;
}

QString errorText(const QSqlError& error)
{
    return sqliteReason(error);
}

// Runs one statement that needs no values; the error when it fails.
std::optional<QSqlError> run(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        return query.lastError();
    return std::nullopt;
}

// The first column of the first row of a statement that needs no values.
std::optional<QVariant> single(QSqlDatabase& db, const QString& statement, QSqlError* error)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next()) {
        *error = query.lastError();
        return std::nullopt;
    }
    return query.value(0);
}

// How long a statement that found the file locked waits before it is tried again.
constexpr unsigned long kBusyRetryMs = 10;

} // namespace

void setJudgedUnusableHook(std::function<void()> hook)
{
    judgedUnusableHook() = std::move(hook);
}

HistoryStore::HistoryStore(const QString& path, const Clock& clock)
    : path_(path), connection_(QStringLiteral("kp_history_%1").arg(connectionCount.fetch_add(1))),
      clock_(clock)
{
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver))) {
        failure_ = QStringLiteral("the history cannot be kept: Qt's SQLite driver is missing");
        return;
    }
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        failure_ =
            QStringLiteral("the history cannot be kept: could not make the folder of \"%1\"").arg(path_);
        return;
    }
    open_ = prepareFile();
    if (!open_)
        disconnect();
}

HistoryStore::~HistoryStore()
{
    disconnect();
}

bool HistoryStore::connect()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connection_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kHistoryBusyTimeout.count()));
    if (!db.open())
        return fail(QStringLiteral("could not open"), errorText(db.lastError()));
    return true;
}

void HistoryStore::disconnect()
{
    if (!QSqlDatabase::contains(connection_))
        return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

bool HistoryStore::fail(const QString& what, const QString& error)
{
    failure_ = QStringLiteral("the history \"%1\" %2: %3").arg(path_, what, error);
    return false;
}

HistoryStore::FileState HistoryStore::inspect()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // One read transaction for all that is looked at: another process may be making the file at
    // this moment, and a look between its steps (no mark yet, but tables) would take a file being
    // made for someone else's and move it aside, with what that process writes into it.
    if (const auto error = run(db, QStringLiteral("BEGIN"))) {
        fail(QStringLiteral("could not be read"), errorText(*error));
        return FileState::Failed;
    }
    const FileState state = inspectInTransaction(db);
    run(db, QStringLiteral("COMMIT"));
    return state;
}

HistoryStore::FileState HistoryStore::inspectInTransaction(QSqlDatabase& db)
{
    QSqlError error;
    const auto failed = [&] {
        if (isSqliteDamaged(error))
            return FileState::Damaged;
        fail(QStringLiteral("could not be read"), errorText(error));
        return FileState::Failed;
    };
    const std::optional<QVariant> id = single(db, QStringLiteral("PRAGMA application_id"), &error);
    if (!id)
        return failed();
    const std::optional<QVariant> version = single(db, QStringLiteral("PRAGMA user_version"), &error);
    if (!version)
        return failed();
    const std::optional<QVariant> tables =
        single(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &error);
    if (!tables)
        return failed();
    if (id->toLongLong() == 0 && version->toInt() == 0 && tables->toLongLong() == 0)
        return FileState::Empty;
    if (id->toLongLong() != kApplicationId)
        return FileState::NotOurs;
    if (version->toInt() > kSchemaVersion)
        return FileState::Newer;
    if (version->toInt() < kOldestUpgradedVersion)
        return FileState::NotOurs;
    // Cut files and damaged pages show only when their pages are read: look at every page once.
    const std::optional<QVariant> check = single(db, QStringLiteral("PRAGMA quick_check"), &error);
    if (!check)
        return failed();
    if (check->toString() != QLatin1String("ok"))
        return FileState::Damaged;
    return version->toInt() < kSchemaVersion ? FileState::Older : FileState::Ours;
}

bool HistoryStore::prepareFile()
{
    FileState state = FileState::Failed;
    for (int judgement = 1;; ++judgement) {
        const FileIdentity before = fileIdentity(path_);
        if (!connect())
            return false;
        state = inspect();
        // A new file made after a move that does not read back either fails below.
        if ((state != FileState::Damaged && state != FileState::NotOurs) || !movedAside_.isEmpty())
            break;
        disconnect();
        // What was judged is the file that lay at the path from before the connection until now:
        // another process that judged it too may have moved it aside and made a new store there.
        const FileIdentity judged = fileIdentity(path_);
        if (judged.sameFile(before)) {
            if (judgedUnusableHook())
                judgedUnusableHook()();
            const MoveAside moved = moveAsideIfUnchanged(path_, judged, clock_());
            if (moved.outcome == MoveAside::Outcome::Failed)
                return fail(QStringLiteral("does not open as kpviewer's history and"), moved.failure);
            if (moved.outcome == MoveAside::Outcome::Moved)
                movedAside_ = moved.name;
        }
        // Otherwise the file changed since it was judged: it is judged again.
        if (judgement == kMaxJudgements)
            return fail(QStringLiteral("could not be read"),
                        QStringLiteral("it changed each time it was looked at"));
    }
    switch (state) {
    case FileState::Failed:
        return false;
    case FileState::Newer:
        return fail(QStringLiteral("was written by a newer kpviewer"), QStringLiteral("it is left as it is"));
    case FileState::Damaged:
    case FileState::NotOurs:
        return fail(QStringLiteral("could not be made"), QStringLiteral("a new file does not read back"));
    case FileState::Empty:
    case FileState::Older:
    case FileState::Ours:
        break;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlError error;
    // The switch to the write-ahead log needs the file to itself for a moment. SQLite answers
    // "locked" at once, without waiting, when another process opens the same new file at the same
    // time, so it is tried again within the busy timeout.
    std::optional<QVariant> mode;
    QElapsedTimer waited;
    waited.start();
    while (!(mode = single(db, QStringLiteral("PRAGMA journal_mode = WAL"), &error)) && isSqliteBusy(error) &&
           waited.elapsed() < kHistoryBusyTimeout.count())
        QThread::msleep(kBusyRetryMs);
    if (!mode || mode->toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("could not use a write-ahead log"),
                    mode ? mode->toString() : errorText(error));
    return state == FileState::Ours || makeSchema();
}

bool HistoryStore::makeSchema()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // Another process may be making it (or bringing it up to date) at the same moment: the write
    // lock is taken first, and whoever comes second finds it done.
    if (const auto error = run(db, QStringLiteral("BEGIN IMMEDIATE")))
        return fail(QStringLiteral("could not be made"), errorText(*error));
    QSqlError error;
    const std::optional<QVariant> version = single(db, QStringLiteral("PRAGMA user_version"), &error);
    if (!version) {
        run(db, QStringLiteral("ROLLBACK"));
        return fail(QStringLiteral("could not be made"), errorText(error));
    }
    if (version->toInt() == 0) {
        for (const QString& statement : schema()) {
            if (const auto failed = run(db, statement)) {
                run(db, QStringLiteral("ROLLBACK"));
                return fail(QStringLiteral("could not be made"), errorText(*failed));
            }
        }
    } else if (version->toInt() < kSchemaVersion) {
        if (const auto failed = upgradeInTransaction(db)) {
            run(db, QStringLiteral("ROLLBACK"));
            return fail(QStringLiteral("could not be brought up to date"), errorText(*failed));
        }
    }
    if (const auto failed = run(db, QStringLiteral("COMMIT"))) {
        run(db, QStringLiteral("ROLLBACK"));
        return fail(QStringLiteral("could not be made"), errorText(*failed));
    }
    return true;
}

std::optional<QSqlError> HistoryStore::upgradeInTransaction(QSqlDatabase& db)
{
    // Version 1 to 2: the packed columns, built from every row.
    for (const QString& statement : upgradeToBlocks()) {
        if (const auto failed = run(db, statement))
            return failed;
    }
    if (const auto failed = rebuildAllHistoryBlocks(db))
        return failed;
    return run(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

QString HistoryStore::notice() const
{
    if (!open_)
        return QStringLiteral("No history is kept: %1.").arg(failure_);
    if (!movedAside_.isEmpty())
        return QStringLiteral(
                   "The history was damaged: it was moved aside to \"%1\" and a new one was started.")
            .arg(movedAside_);
    return QString();
}

MergeResult HistoryStore::merge(const std::vector<HistoryValue>& values, qint64 issued,
                                const MergeProgress& progress)
{
    MergeResult result;
    if (!open_) {
        result.failure = failure_;
        return result;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // The write lock first, so a merge waits its turn (within the busy timeout) instead of failing
    // when another process wrote since it started reading.
    if (const auto error = run(db, QStringLiteral("BEGIN IMMEDIATE"))) {
        result.failure = writeFailure(*error);
        return result;
    }
    QSqlQuery many(db);
    QSqlQuery one(db);
    const auto rollBack = [&](const QString& failure) {
        many.finish();
        one.finish();
        run(db, QStringLiteral("ROLLBACK"));
        result.failure = failure;
        result.stopped = failure.isEmpty();
        result.changed = 0;
        return result;
    };
    if (!many.prepare(mergeStatement(kRowsPerStatement)))
        return rollBack(writeFailure(many.lastError()));
    if (!one.prepare(mergeStatement(1)))
        return rollBack(writeFailure(one.lastError()));

    const qint64 now = clock_().toSecsSinceEpoch();
    // Writes the values waiting, as one statement of as many rows as `query` takes. The packed
    // columns of every block where the statement changed a row are built again at the end.
    std::vector<const HistoryValue*> waiting;
    waiting.reserve(kRowsPerStatement);
    std::vector<qint64> changedBlocks;
    const auto write = [&](QSqlQuery& query, std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const HistoryValue& v = *waiting[first + i];
            const int at = int(i) * kValuesPerRow;
            query.bindValue(at, v.moment);
            query.bindValue(at + 1, v.value);
            query.bindValue(at + 2, v.text);
            query.bindValue(at + 3, int(v.source));
            query.bindValue(at + 4, issued);
        }
        query.bindValue(int(count) * kValuesPerRow, now);
        query.bindValue(int(count) * kValuesPerRow + 1, now);
        if (!query.exec())
            return false;
        const int changed = query.numRowsAffected();
        result.changed += changed;
        for (std::size_t i = 0; changed > 0 && i < count; ++i) {
            const qint64 block = historyBlockOf(waiting[first + i]->moment);
            if (changedBlocks.empty() || changedBlocks.back() != block)
                changedBlocks.push_back(block);
        }
        return true;
    };

    const qint64 total = qint64(values.size());
    for (qint64 done = 0; done < total; ++done) {
        if (progress && done > 0 && done % kProgressEvery == 0 && !progress(done, total))
            return rollBack(QString());
        const HistoryValue& v = values[std::size_t(done)];
        if (std::isnan(v.value))
            continue;
        if (v.moment % kKpIntervalSeconds != 0 || v.source == HistorySource::None)
            return rollBack(QStringLiteral("the history was not changed: the value at %1 is not a three-hour "
                                           "interval's from a known source")
                                .arg(v.moment));
        if (v.moment < kEarliestHistoryMoment || v.moment > now)
            continue; // never kept
        waiting.push_back(&v);
        if (waiting.size() == kRowsPerStatement) {
            if (!write(many, 0, waiting.size()))
                return rollBack(writeFailure(many.lastError()));
            waiting.clear();
        }
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (!write(one, i, 1))
            return rollBack(writeFailure(one.lastError()));
    }
    many.finish();
    one.finish();
    if (const auto error = rebuildHistoryBlocks(db, std::move(changedBlocks)))
        return rollBack(writeFailure(*error));
    if (progress && !progress(total, total))
        return rollBack(QString());
    if (const auto error = run(db, QStringLiteral("COMMIT")))
        return rollBack(writeFailure(*error));
    result.ok = true;
    return result;
}

QString HistoryStore::writeFailure(const QSqlError& error) const
{
    return QStringLiteral("the history \"%1\" could not be written: %2").arg(path_, errorText(error));
}

HistoryColumns HistoryStore::read(qint64 from, qint64 to, Texts texts, QString* failure) const
{
    return readColumns(from, to, texts, true, failure);
}

HistoryColumns HistoryStore::readStored(qint64 from, qint64 to, QString* failure) const
{
    return readColumns(from, to, Texts::Read, false, failure);
}

HistoryColumns HistoryStore::readColumns(qint64 from, qint64 to, Texts texts, bool gaps,
                                         QString* failure) const
{
    HistoryColumns columns;
    const auto failed = [&](const QSqlError& error) {
        if (failure)
            *failure =
                QStringLiteral("the history \"%1\" could not be read: %2").arg(path_, errorText(error));
        return HistoryColumns();
    };
    if (failure)
        failure->clear();
    if (!open_) {
        if (failure)
            *failure = failure_;
        return columns;
    }
    // Nothing before 1932 or after now is read back, also from a file written before that rule.
    from = std::max(from, kEarliestHistoryMoment);
    to = std::min(to, clock_().toSecsSinceEpoch() + 1);
    if (from >= to)
        return columns;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlError error;
    if (texts == Texts::Skip && gaps) {
        // The packed columns: a BLOB or two a year, whatever the span holds.
        switch (readHistoryBlocks(db, from, to, columns, error)) {
        case BlockRead::Done:
            return columns;
        case BlockRead::Failed:
            return failed(error);
        case BlockRead::Damaged:
            break; // the rows hold the same values
        }
    }
    if (!readRows(db, from, to, texts, gaps, columns, error))
        return failed(error);
    return columns;
}

bool HistoryStore::readRows(QSqlDatabase& db, qint64 from, qint64 to, Texts texts, bool gaps,
                            HistoryColumns& columns, QSqlError& error) const
{
    columns = HistoryColumns();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool withTexts = texts == Texts::Read;
    const auto failed = [&] {
        error = query.lastError();
        columns = HistoryColumns();
        return false;
    };
    if (!query.prepare(withTexts ? kReadWithTexts : kReadValues))
        return failed();
    query.bindValue(0, from);
    query.bindValue(1, to);
    if (!query.exec())
        return failed();
    const double gap = std::numeric_limits<double>::quiet_NaN();
    qint64 next = 0; // the moment the next entry of the columns stands for
    while (query.next()) {
        const qint64 moment = query.value(0).toLongLong();
        if (columns.moments.empty() || !gaps)
            next = moment;
        // Gaps up to the value's mark (stored moments lie on the marks).
        for (; next < moment; next += kKpIntervalSeconds) {
            columns.moments.push_back(next);
            columns.values.push_back(gap);
            columns.sources.push_back(HistorySource::None);
            if (withTexts)
                columns.texts.emplace_back();
        }
        columns.moments.push_back(moment);
        columns.values.push_back(query.value(1).toDouble());
        columns.sources.push_back(historySourceOf(query.value(2).toInt()));
        if (withTexts)
            columns.texts.push_back(query.value(3).toString());
        next = moment + kKpIntervalSeconds;
    }
    if (query.lastError().isValid())
        return failed();
    return true;
}

std::optional<HistorySpan> HistoryStore::span() const
{
    if (!open_)
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery query(db);
    if (!query.prepare(kSpan))
        return std::nullopt;
    query.bindValue(0, kEarliestHistoryMoment);
    query.bindValue(1, clock_().toSecsSinceEpoch());
    if (!query.exec() || !query.next() || query.value(2).toLongLong() == 0)
        return std::nullopt;
    return HistorySpan{query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toLongLong()};
}

} // namespace kp
