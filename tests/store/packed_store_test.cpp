// The store's packed columns and its schema's versions: the chart's read (from the packed columns)
// gives exactly what the rows give, after every kind of merge and over every span, a damaged
// block is read from the rows instead; a store of the schema before the packed columns is
// brought up to date in place (never moved aside), and one whose update cannot be made stays as
// it was.
#include "store/historyblocks.h"
#include "store/historystore.h"
#include "tests/store/storetestsupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using kp::HistorySource;

constexpr HistorySource R = HistorySource::Report;
constexpr HistorySource P = HistorySource::PreliminaryRecord;
constexpr HistorySource D = HistorySource::DefinitiveRecord;
constexpr qint64 kIssued = 1'000'000;
constexpr std::uint32_t kSeed = 20261215;
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// The schema kpviewer wrote before the packed columns (version 1), as it wrote it.
const QStringList kVersion1Schema = {
    QStringLiteral(
        "CREATE TABLE kp_values ( moment INTEGER PRIMARY KEY, value REAL NOT NULL, value_text TEXT "
        "NOT NULL, source INTEGER NOT NULL CHECK (source IN (1, 2, 3)), issued INTEGER NOT NULL)"),
    QStringLiteral("PRAGMA application_id = 1265649769"), // "KpHi"
    QStringLiteral("PRAGMA user_version = 1"),
};

// Runs statements on the file at `path` through a connection of the test's own; the first
// column of the last statement's first row.
QVariant runSql(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("kptest_packed");
    QVariant last;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
            last = query.next() ? query.value(0) : QVariant();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return last;
}

// The moment of the interval `index` counted from 1970-01-01 00:00 UTC (negative before it).
qint64 epochInterval(qint64 index)
{
    return index * kp::kKpIntervalSeconds;
}

// Both reads agree: the same marks, the same values bit for bit (NaN as NaN), the same sources.
void expectSameColumns(const kp::HistoryColumns& packed, const kp::HistoryColumns& rows)
{
    ASSERT_EQ(packed.moments, rows.moments);
    ASSERT_EQ(packed.values.size(), rows.values.size());
    for (std::size_t i = 0; i < rows.values.size(); ++i) {
        if (std::isnan(rows.values[i])) {
            EXPECT_TRUE(std::isnan(packed.values[i])) << "at " << rows.moments[i];
        } else {
            EXPECT_EQ(std::memcmp(&packed.values[i], &rows.values[i], sizeof(double)), 0)
                << "at " << rows.moments[i] << ": " << packed.values[i] << " against " << rows.values[i];
        }
    }
    EXPECT_EQ(packed.sources, rows.sources);
    EXPECT_TRUE(packed.texts.empty());
}

// The chart's read and the export's read over `from` to `to`.
void expectPackedAsRows(const kp::HistoryStore& store, qint64 from, qint64 to)
{
    SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
    QString failure;
    const kp::HistoryColumns packed = store.read(from, to, kp::HistoryStore::Texts::Skip, &failure);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    const kp::HistoryColumns rows = store.read(from, to, kp::HistoryStore::Texts::Read, &failure);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    expectSameColumns(packed, rows);
}

// Spans over the values stored around `low` to `high` (interval indices): everything, the
// extremes, block edges, moments off the marks, and some drawn at random.
void expectPackedAsRowsEverywhere(const kp::HistoryStore& store, qint64 low, qint64 high,
                                  std::mt19937& random)
{
    expectPackedAsRows(store, kMin, kMax);
    const qint64 edge = kp::historyBlockStart(kp::historyBlockOf(0));
    for (const auto& [from, to] : {std::pair{kMin, edge}, std::pair{edge, kMax},
                                   std::pair{edge - kp::kKpIntervalSeconds, edge + kp::kKpIntervalSeconds},
                                   std::pair{edge - 1, edge + 1}, std::pair{epochInterval(low) + 1, kMax},
                                   std::pair{kMin, epochInterval(high) - 1}})
        expectPackedAsRows(store, from, to);
    std::uniform_int_distribution<qint64> moment(epochInterval(low - 10), epochInterval(high + 10));
    for (int k = 0; k < 12; ++k) {
        qint64 a = moment(random);
        qint64 b = moment(random);
        if (a > b)
            std::swap(a, b);
        expectPackedAsRows(store, a, b);
    }
}

class PackedStore : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("history.sqlite")); }

    QTemporaryDir dir_;
};

// Merges of every kind (new values, later issues, definitive over estimates, estimates that
// change nothing, gaps, a stopped merge), on both sides of 1970 and across block edges: after
// each, the packed columns read as the rows do, over any span.
TEST_F(PackedStore, ReadsAsTheRowsAfterEveryMerge)
{
    kp::HistoryStore store(path());
    ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
    std::mt19937 random(kSeed);
    // Three blocks and a half around 1970, and a few values some blocks before, alone in theirs.
    const qint64 low = -2 * kp::kHistoryBlockIntervals - 100;
    const qint64 high = kp::kHistoryBlockIntervals + 900;
    const qint64 farBefore = low - 4 * kp::kHistoryBlockIntervals;
    std::uniform_int_distribution<qint64> index(low, high);
    std::uniform_int_distribution<int> third(0, 27);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> size(1, 700);
    std::bernoulli_distribution gap(0.1);
    const HistorySource sources[] = {R, P, D};
    qint64 issued = kIssued;
    for (int merge = 0; merge < 24; ++merge) {
        SCOPED_TRACE(merge);
        std::vector<kp::HistoryValue> values;
        // A run of neighbours (as a report or the record brings them), now and then scattered ones.
        const bool run = merge % 4 != 3;
        const qint64 start = index(random);
        const int count = size(random);
        for (int k = 0; k < count; ++k) {
            const qint64 at = run ? std::min(high, start + k) : index(random);
            const QString text = gap(random) ? QString() : QString::number(third(random) / 3.0, 'f', 3);
            values.push_back({epochInterval(at), text.isEmpty() ? std::nan("") : text.toDouble(), text,
                              sources[kind(random)]});
        }
        if (merge % 5 == 0)
            values.push_back(
                {epochInterval(farBefore - merge), 1.0 + merge, QStringLiteral("%1").arg(1 + merge), D});
        // Issues go forward mostly, and back now and then (those change nothing but definitive values).
        issued += merge % 6 == 5 ? -3 : 7;
        const kp::MergeResult result = store.merge(values, issued);
        ASSERT_TRUE(result.ok) << result.failure.toStdString();
        expectPackedAsRowsEverywhere(store, low - 1, high + 1, random);
        if (HasFailure())
            return;
    }
    // A merge stopped halfway changes neither the rows nor the packed columns.
    const kp::HistoryColumns before = store.read(kMin, kMax);
    std::vector<kp::HistoryValue> late;
    for (qint64 at = low; at <= high; ++at)
        late.push_back({epochInterval(at), 8.0, QStringLiteral("8.000"), D});
    const kp::MergeResult stopped =
        store.merge(late, issued + 100, [](qint64 done, qint64 total) { return done < total / 2; });
    ASSERT_TRUE(stopped.stopped);
    expectSameColumns(store.read(kMin, kMax), before);
    expectPackedAsRows(store, kMin, kMax);
}

// A block whose BLOBs are not what they must be is read from the rows; the next merge there
// builds it again.
TEST_F(PackedStore, DamagedBlockIsReadFromTheRows)
{
    {
        kp::HistoryStore store(path());
        std::vector<kp::HistoryValue> values;
        for (qint64 i = 0; i < 3 * kp::kHistoryBlockIntervals; ++i)
            values.push_back({epochInterval(i), double(i % 28) / 3, QStringLiteral("x"), R});
        ASSERT_TRUE(store.merge(values, kIssued).ok);
    }
    const struct
    {
        const char* name;
        QString damage;
    } cases[] = {
        {"values cut", QStringLiteral("UPDATE kp_blocks SET kp = x'00' WHERE block = 1")},
        {"sources cut", QStringLiteral("UPDATE kp_blocks SET sources = zeroblob(5) WHERE block = 0")}};
    qint64 issued = kIssued;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runSql(path(), {c.damage});
        kp::HistoryStore store(path());
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        expectPackedAsRows(store, kMin, kMax);
        EXPECT_EQ(store.read(kMin, kMax).size(), std::size_t(3 * kp::kHistoryBlockIntervals));
        // A merge into each block builds it again from the rows.
        ASSERT_TRUE(store
                        .merge({{epochInterval(1), 9.0, QStringLiteral("9"), D},
                                {epochInterval(kp::kHistoryBlockIntervals + 1), 9.0, QStringLiteral("9"), D}},
                               ++issued)
                        .ok);
        EXPECT_EQ(runSql(path(), {QStringLiteral("SELECT count(*) FROM kp_blocks WHERE length(kp) = %1 AND "
                                                 "length(sources) = %2")
                                      .arg(kp::kHistoryBlockIntervals * 8)
                                      .arg(kp::kHistoryBlockIntervals)})
                      .toInt(),
                  3);
        expectPackedAsRows(store, kMin, kMax);
    }
}

// A store of the schema before the packed columns (as kpviewer wrote it, in the write-ahead log,
// with values of each source, gaps, and moments before 1970 back to 1935) is brought up to date where it lies:
// the same file, every row as it was, the packed columns built from them; it takes merges after.
TEST_F(PackedStore, StoreOfTheSchemaBeforeIsBroughtUpToDateInPlace)
{
    QStringList make = kVersion1Schema;
    make.prepend(QStringLiteral("PRAGMA journal_mode = WAL"));
    const struct
    {
        qint64 index;
        const char* text;
        HistorySource source;
    } rows[] = {{-100'000, "2.333", D}, {-99'999, "2.667", D}, {-3, "0.333", D}, {0, "4.000", P},
                {5000, "3.667", P},     {5001, "3.33", R},      {5003, "9.00", R}};
    for (const auto& row : rows)
        make << QStringLiteral("INSERT INTO kp_values VALUES (%1, %2, '%2', %3, %4)")
                    .arg(epochInterval(row.index))
                    .arg(QLatin1String(row.text))
                    .arg(int(row.source))
                    .arg(kIssued);
    runSql(path(), make);
    const QStringList before = kptest::storedRows(path());
    ASSERT_EQ(before.size(), qsizetype(std::size(rows)));

    {
        kp::HistoryStore store(path());
        ASSERT_TRUE(store.isOpen()) << store.failure().toStdString();
        EXPECT_TRUE(store.movedAside().isEmpty());
        EXPECT_TRUE(store.notice().isEmpty()) << store.notice().toStdString();
        EXPECT_EQ(kptest::storedRows(path()), before);
        std::mt19937 random(kSeed);
        expectPackedAsRowsEverywhere(store, -100'001, 5004, random);
        const kp::HistoryColumns all = store.read(kMin, kMax);
        ASSERT_EQ(all.size(), std::size_t(5003 + 100'000 + 1));
        EXPECT_EQ(all.values.front(), 2.333);
        EXPECT_EQ(all.sources.back(), R);
        ASSERT_TRUE(store.merge({{epochInterval(5002), 1.0, QStringLiteral("1.00"), R}}, kIssued + 1).ok);
        expectPackedAsRows(store, kMin, kMax);
    }
    EXPECT_EQ(runSql(path(), {QStringLiteral("PRAGMA user_version")}).toInt(), 2);
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("history.sqlite*")}, QDir::Files),
              QStringList{QStringLiteral("history.sqlite")})
        << "a file was moved aside";
    // Opened again, it is simply ours.
    kp::HistoryStore again(path());
    EXPECT_TRUE(again.isOpen());
    EXPECT_TRUE(again.notice().isEmpty());
}

// The update is one transaction: one that cannot be made (the table for the packed columns is
// taken already) leaves the file as it was, not moved aside, and no history is used.
TEST_F(PackedStore, UpdateThatCannotBeMadeLeavesTheFileAsItWas)
{
    QStringList make = kVersion1Schema;
    make << QStringLiteral("INSERT INTO kp_values VALUES (0, 2.0, '2.00', 1, 5)")
         << QStringLiteral("CREATE TABLE kp_blocks (mine TEXT)");
    runSql(path(), make);
    const QStringList before = kptest::storedRows(path());
    {
        kp::HistoryStore store(path());
        EXPECT_FALSE(store.isOpen());
        EXPECT_TRUE(store.failure().contains(QStringLiteral("could not be brought up to date")))
            << store.failure().toStdString();
        EXPECT_TRUE(store.movedAside().isEmpty());
    }
    EXPECT_EQ(kptest::storedRows(path()), before);
    EXPECT_EQ(runSql(path(), {QStringLiteral("PRAGMA user_version")}).toInt(), 1);
    EXPECT_EQ(runSql(path(), {QStringLiteral("SELECT count(*) FROM kp_blocks")}).toInt(), 0);
}

} // namespace
