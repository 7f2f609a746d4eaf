// What `--export-csv --range all` costs, counted rather than timed: the memory it asks of the
// allocator goes with what is stored, not with the span from the first stored value to the last.
// The store holds two values 95 years apart (GFZ's first interval in 1932 and one in 2026): columns
// with a gap at every three-hour mark between them would be some 277,000 entries, several
// megabytes. This binary counts every allocation made through operator new while a test asks.
#include "app/commandline.h"
#include "store/historystore.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTextStream>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocatedBytes{0};

// Far below what the marks between the two values would take (a moment, a value, a source and a
// text each: some 44 bytes a mark, 12 MB in all), far above what two rows and the run around them
// take.
constexpr std::size_t kMostBytes = 2 * 1024 * 1024;

} // namespace

void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The forms that do not throw (std::stable_sort's buffer takes one) come here too, so every block
// is given and taken back by the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting.load(std::memory_order_relaxed))
        allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(ExportCost, InProportionToWhatIsStored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    const kp::Clock clock = [now] { return now; };
    kp::CommandLineSetup setup;
    setup.source = kp::DownloadSource{};
    setup.forecastSource = kp::DownloadSource{};
    setup.historySource = kp::DownloadSource{};
    setup.localFile = dir.filePath(QStringLiteral("DGD.txt")); // none: the export goes on with the history
    setup.settingsFile = dir.filePath(QStringLiteral("kpviewer.conf"));
    setup.historyPath = dir.filePath(QStringLiteral("history.sqlite"));
    setup.clock = clock;
    setup.progressLine = false;
    {
        kp::HistoryStore store(setup.historyPath, clock);
        const qint64 first = kp::kEarliestHistoryMoment;
        const qint64 recent = QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        ASSERT_TRUE(store
                        .merge({{first, 3.333, QStringLiteral("3.333"), kp::HistorySource::DefinitiveRecord},
                                {recent, 2.33, QStringLiteral("2.33"), kp::HistorySource::Report}},
                               recent + kp::kKpIntervalSeconds)
                        .ok);
    }

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    allocatedBytes = 0;
    counting = true;
    const int status =
        kp::runCommandLine({"kpviewer", "--export-csv", "--offline", "--range", "all"}, setup, out, err);
    counting = false;

    EXPECT_EQ(status, kp::kExitShown) << errText.toStdString();
    EXPECT_EQ(outText, QStringLiteral("time_utc,kp,kind\n1932-01-01T00:00:00Z,3.333,record\n"
                                      "2026-12-01T00:00:00Z,2.33,report\n"));
    EXPECT_LT(allocatedBytes.load(), kMostBytes);
}

} // namespace
