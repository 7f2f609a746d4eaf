// The history with the whole Kp record: a made-up record of the real one's shape (270,000
// intervals, long runs of missing values in the first decades, the newest preliminary), in a real
// SQLite file in a temporary folder.
//   Parse:           the record's bytes read and checked (report/record.h).
//   Merge:           the read record merged into an empty store, and into one that holds it already.
//   Import:          parse and merge together, from the bytes to the committed store.
//   ImportOverHttps: the whole import from a loopback HTTPS server (download, check, copy, merge).
//   Open:            a store holding the whole record opened (its check of every page).
//   Read:            the whole record read back as columns for the chart (with texts), one year
//                    of it, and the stored values alone with their texts (the export's read).
//   MergeReport:     one report's 240 values merged into the whole record.
// The goal: the whole import at most 5 s on one core (run pinned: taskset -c 1).
#include "app/historyimport.h"
#include "report/record.h"
#include "store/historystore.h"
#include "testing/recordmaker.h"
#include "testing/recordserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr qsizetype kReportValues = 240;
constexpr qint64 kYearSeconds = 365 * 86400;

const QByteArray& wholeRecord()
{
    static const QByteArray record = kptest::makeRecord();
    return record;
}

// Every store's now: within the days the record is news after its last line, so it is taken.
const kp::Clock& benchClock()
{
    static const QDateTime now =
        QDateTime::fromSecsSinceEpoch(kptest::lastIntervalStart(kptest::RecordShape{}), Qt::UTC).addDays(27);
    static const kp::Clock clock = [] { return now; };
    return clock;
}

const kp::RecordContent& readRecord()
{
    static const kp::RecordContent content = [] {
        kp::RecordContent read;
        kp::scanRecord(wholeRecord(), read);
        return read;
    }();
    return content;
}

// A folder for the stores, removed at the end.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString freshStorePath()
{
    static int count = 0;
    return folder().filePath(QStringLiteral("history-%1.sqlite").arg(++count));
}

// Removes a store made for one iteration (some 20 MB), and the files beside it.
void removeStore(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A store file that holds the whole record, made once.
const QString& fullStorePath()
{
    static const QString path = [] {
        const QString made = freshStorePath();
        kp::HistoryStore store(made, benchClock());
        if (!kp::mergeRecord(store, readRecord()).ok)
            std::fprintf(stderr, "history_bench: the whole record could not be stored\n");
        return made;
    }();
    return path;
}

void checkMerged(benchmark::State& state, const kp::MergeResult& result)
{
    if (!result.ok)
        state.SkipWithError(qPrintable(result.failure));
}

void BM_Parse(benchmark::State& state)
{
    const QByteArray& bytes = wholeRecord();
    for (auto _ : state) {
        kp::RecordContent content;
        kp::scanRecord(bytes, content);
        const QString reason = kp::checkRecord(bytes, content, benchClock()());
        benchmark::DoNotOptimize(reason.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_MergeIntoEmptyStore(benchmark::State& state)
{
    readRecord(); // read before the clock runs
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshStorePath();
        auto store = std::make_unique<kp::HistoryStore>(path, benchClock());
        state.ResumeTiming();
        checkMerged(state, kp::mergeRecord(*store, readRecord()));
        store.reset(); // closing writes the log back into the file: part of the cost
        state.PauseTiming();
        removeStore(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * qint64(readRecord().intervals.size()));
}

void BM_MergeAgain(benchmark::State& state)
{
    kp::HistoryStore store(fullStorePath(), benchClock());
    for (auto _ : state)
        checkMerged(state, kp::mergeRecord(store, readRecord()));
    state.SetItemsProcessed(state.iterations() * qint64(readRecord().intervals.size()));
}

void BM_Import(benchmark::State& state)
{
    const QByteArray& bytes = wholeRecord();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshStorePath();
        auto store = std::make_unique<kp::HistoryStore>(path, benchClock());
        state.ResumeTiming();
        kp::RecordContent content;
        kp::scanRecord(bytes, content);
        if (const QString reason = kp::checkRecord(bytes, content, benchClock()()); !reason.isEmpty())
            state.SkipWithError(qPrintable(reason));
        checkMerged(state, kp::mergeRecord(*store, content));
        store.reset();
        state.PauseTiming();
        removeStore(path);
        state.ResumeTiming();
    }
}

void BM_ImportOverHttps(benchmark::State& state)
{
    kptest::RecordServer server;
    if (!server.start(wholeRecord())) {
        state.SkipWithError(qPrintable(server.log()));
        return;
    }
    kp::DownloadSource source;
    source.https.url = server.url(QStringLiteral("/record"));
    source.https.extraCaCertificates = server.certificates().ca();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir(folder().filePath(QStringLiteral("import-XXXXXX")));
        auto store =
            std::make_unique<kp::HistoryStore>(dir.filePath(QStringLiteral("history.sqlite")), benchClock());
        state.ResumeTiming();
        const kp::ImportOutcome outcome = kp::importHistory(source, *store);
        if (!outcome.ok())
            state.SkipWithError(qPrintable(outcome.failure));
        store.reset();
    }
}

void BM_OpenWholeRecord(benchmark::State& state)
{
    const QString& path = fullStorePath();
    for (auto _ : state) {
        kp::HistoryStore store(path, benchClock());
        if (!store.isOpen())
            state.SkipWithError(qPrintable(store.failure()));
    }
}

// What is read back: the columns with their gaps, or the stored values alone (with their texts).
enum class ReadBack { Columns, ColumnsWithTexts, StoredValues };

void readBack(benchmark::State& state, qint64 seconds, ReadBack what)
{
    kp::HistoryStore store(fullStorePath(), benchClock());
    const std::optional<kp::HistorySpan> span = store.span();
    if (!span) {
        state.SkipWithError("nothing stored");
        return;
    }
    const qint64 from = seconds > 0 ? span->last - seconds : span->first;
    std::size_t points = 0;
    for (auto _ : state) {
        const kp::HistoryColumns columns =
            what == ReadBack::StoredValues
                ? store.readStored(from, span->last + 1)
                : store.read(from, span->last + 1,
                             what == ReadBack::Columns ? kp::HistoryStore::Texts::Skip
                                                       : kp::HistoryStore::Texts::Read);
        points = columns.size();
        benchmark::DoNotOptimize(columns.values.data());
    }
    state.counters["points"] = double(points);
    state.SetItemsProcessed(state.iterations() * qint64(points));
}

void BM_ReadAll(benchmark::State& state)
{
    readBack(state, 0, ReadBack::Columns);
}

void BM_ReadAllWithTexts(benchmark::State& state)
{
    readBack(state, 0, ReadBack::ColumnsWithTexts);
}

void BM_ReadAllStoredValues(benchmark::State& state)
{
    readBack(state, 0, ReadBack::StoredValues);
}

void BM_ReadYear(benchmark::State& state)
{
    readBack(state, kYearSeconds, ReadBack::Columns);
}

void BM_MergeReport(benchmark::State& state)
{
    kp::HistoryStore store(fullStorePath(), benchClock());
    const std::optional<kp::HistorySpan> span = store.span();
    std::vector<kp::HistoryValue> values;
    for (qsizetype i = 0; i < kReportValues; ++i)
        values.push_back({span->last - i * kp::kKpIntervalSeconds, 2.33, QStringLiteral("2.33"),
                          kp::HistorySource::Report});
    qint64 issued = span->last;
    for (auto _ : state)
        checkMerged(state, store.merge(values, ++issued)); // a newer report each time: every value written
}

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIntoEmptyStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOverHttps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWholeRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllWithTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllStoredValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
