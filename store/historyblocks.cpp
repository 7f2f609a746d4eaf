/*
 * Packs the three-hour values of kp_values into kp_blocks and reads spans back from there. A
 * rebuild deletes a range of blocks, walks the rows in order of moment and writes each block once
 * it is complete. A read loads the span's blocks, finds the first and last stored value and copies
 * the slots between them into columns. Both ways rely on one layout: slot n, in either BLOB, is
 * the interval that begins n * kKpIntervalSeconds after the block's start. Without the caller's
 * transaction, a rebuild that failed midway would leave blocks deleted but not rewritten.
 */
#include "store/historyblocks.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kp {
namespace {

constexpr qsizetype kValueBytes = kHistoryBlockIntervals * qsizetype(sizeof(double));
constexpr qsizetype kSourceBytes = kHistoryBlockIntervals;

const QString kRowsOfBlocks = QStringLiteral(
    "SELECT moment, value, source FROM kp_values WHERE moment >= ? AND moment < ? ORDER BY moment");
const QString kRemoveBlocks = QStringLiteral("DELETE FROM kp_blocks WHERE block >= ? AND block <= ?");
const QString kWriteBlock = QStringLiteral("INSERT INTO kp_blocks (block, kp, sources) VALUES (?, ?, ?)");
const QString kReadBlocks =
    QStringLiteral("SELECT block, kp, sources FROM kp_blocks WHERE block >= ? AND block <= ? ORDER BY block");
const QString kRowsReach = QStringLiteral("SELECT min(moment), max(moment) FROM kp_values");

// Division in C++ cuts towards zero, so one is taken off when there is a remainder and the signs
// differ: floorDiv(-1, 10) is 0 - 1 = -1, while floorDiv(-10, 10) stays -1. Without this, moments
// just before 1970 would fall into block 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// One block as it is built from the rows.
struct BlockBuild
{
    qint64 block = 0;
    std::vector<double> values;
    QByteArray sources;

    // Makes every slot a gap, so only slots with a row need filling and nothing carries over when
    // the same object is used for the next block.
    void start(qint64 b)
    {
        block = b;
        values.assign(std::size_t(kHistoryBlockIntervals), std::numeric_limits<double>::quiet_NaN());
        sources.fill(char(HistorySource::None), kSourceBytes);
    }
};

// start() must have run on the block: the conversion reads kHistoryBlockIntervals values without
// asking the vector for its size.
std::optional<QSqlError> writeBlock(QSqlQuery& write, const BlockBuild& built)
{
    QByteArray values(kValueBytes, Qt::Uninitialized);
    qToLittleEndian<double>(built.values.data(), kHistoryBlockIntervals, values.data());
    write.bindValue(0, built.block);
    write.bindValue(1, values);
    write.bindValue(2, built.sources);
    if (!write.exec())
        return write.lastError();
    return std::nullopt;
}

// A block read back, its BLOBs as they came.
struct StoredBlock
{
    qint64 block;
    QByteArray values;
    QByteArray sources;

    qint64 start() const { return historyBlockStart(block); }
    double value(qint64 slot) const
    {
        // The offset is not checked here. readHistoryBlocks keeps only blocks whose BLOBs have the
        // full size, and slot must be from 0 to kHistoryBlockIntervals - 1.
        return qFromLittleEndian<double>(values.constData() + slot * qsizetype(sizeof(double)));
    }
};

// How many slots of the block starting at `start` lie before moment `t`: 0 to kHistoryBlockIntervals
// (the span's ends may be the extremes of qint64).
qint64 slotsBefore(qint64 start, qint64 t)
{
    // Both far ends are settled before the subtraction below, which could overflow for an extreme
    // t.
    if (t <= start)
        return 0;
    if (t >= start + kHistoryBlockSeconds)
        return kHistoryBlockIntervals;
    // Rounded up, since a slot that begins before t counts: one second after the start gives 1,
    // exactly one interval gives 1, and a second more gives 2. So a mark at from is kept and a
    // mark at to is left out.
    return (t - start + kKpIntervalSeconds - 1) / kKpIntervalSeconds;
}

// The first (or last) slot of `b` within [from, to) that holds a value; -1 when none does.
qint64 firstStored(const StoredBlock& b, qint64 from, qint64 to)
{
    const qint64 end = slotsBefore(b.start(), to);
    for (qint64 slot = slotsBefore(b.start(), from); slot < end; ++slot) {
        if (!std::isnan(b.value(slot)))
            return slot;
    }
    return -1;
}

qint64 lastStored(const StoredBlock& b, qint64 from, qint64 to)
{
    const qint64 begin = slotsBefore(b.start(), from);
    // When no slot of the block lies in the span, this starts below begin and the loop does not
    // run.
    for (qint64 slot = slotsBefore(b.start(), to) - 1; slot >= begin; --slot) {
        if (!std::isnan(b.value(slot)))
            return slot;
    }
    return -1;
}

} // namespace

QString historyBlocksTable()
{
    return QStringLiteral("CREATE TABLE kp_blocks ("
                          " block INTEGER PRIMARY KEY," // floor(moment / kHistoryBlockSeconds)
                          " kp BLOB NOT NULL,"          // the values, little-endian doubles
                          " sources BLOB NOT NULL)");   // their sources, a byte each
}

qint64 historyBlockOf(qint64 moment)
{
    return floorDiv(moment, kHistoryBlockSeconds);
}

qint64 historyBlockStart(qint64 block)
{
    return block * kHistoryBlockSeconds;
}

std::optional<QSqlError> rebuildHistoryBlocks(QSqlDatabase& db, qint64 first, qint64 last)
{
    if (first > last)
        return std::nullopt;
    // The old blocks go first: a block that lost its rows is then just not written again, and the
    // plain INSERT below meets no existing key.
    QSqlQuery remove(db);
    if (!remove.prepare(kRemoveBlocks))
        return remove.lastError();
    remove.bindValue(0, first);
    remove.bindValue(1, last);
    if (!remove.exec())
        return remove.lastError();

    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    QSqlQuery write(db);
    if (!rows.prepare(kRowsOfBlocks))
        return rows.lastError();
    if (!write.prepare(kWriteBlock))
        return write.lastError();
    rows.bindValue(0, historyBlockStart(first));
    rows.bindValue(1, historyBlockStart(last + 1));
    if (!rows.exec())
        return rows.lastError();
    BlockBuild built;
    bool building = false;
    while (rows.next()) {
        const qint64 moment = rows.value(0).toLongLong();
        // The merge writes marks only; a row off the marks has no slot.
        if (floorDiv(moment, kKpIntervalSeconds) * kKpIntervalSeconds != moment)
            continue;
        const qint64 block = historyBlockOf(moment);
        // The rows are ordered by moment, so a new block number means that the block before is
        // complete. In another order a block could come up twice, and its second INSERT would fail
        // on the key.
        if (!building || block != built.block) {
            if (building) {
                if (const auto error = writeBlock(write, built))
                    return error;
            }
            built.start(block);
            building = true;
        }
        const auto slot = std::size_t((moment - historyBlockStart(block)) / kKpIntervalSeconds);
        built.values[slot] = rows.value(1).toDouble();
        built.sources[qsizetype(slot)] = char(historySourceOf(rows.value(2).toInt()));
    }
    // next() returns false at the end and on an error alike; unchecked, a read that broke off
    // would pass for a complete one.
    if (rows.lastError().isValid())
        return rows.lastError();
    // The loop writes a block only when the next one begins, so the last one is still waiting.
    if (building)
        return writeBlock(write, built);
    return std::nullopt;
}

std::optional<QSqlError> rebuildHistoryBlocks(QSqlDatabase& db, std::vector<qint64> blocks)
{
    // Sorting and dropping repeats turns neighbours into runs: 7, 3, 4, 4 becomes 3, 4, 7 and is
    // rebuilt as [3, 4] and [7, 7], with one delete and one pass over the rows for each run.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    for (std::size_t i = 0; i < blocks.size();) {
        std::size_t end = i + 1;
        while (end < blocks.size() && blocks[end] == blocks[end - 1] + 1)
            ++end;
        if (const auto error = rebuildHistoryBlocks(db, blocks[i], blocks[end - 1]))
            return error;
        i = end;
    }
    return std::nullopt;
}

std::optional<QSqlError> rebuildAllHistoryBlocks(QSqlDatabase& db)
{
    QSqlQuery reach(db);
    if (!reach.exec(kRowsReach) || !reach.next())
        return reach.lastError();
    // min and max give one row even for an empty table, with NULL in it, so emptiness shows here
    // and not in next().
    if (reach.value(0).isNull())
        return std::nullopt; // no rows, no blocks
    const qint64 first = historyBlockOf(reach.value(0).toLongLong());
    const qint64 last = historyBlockOf(reach.value(1).toLongLong());
    reach.finish();
    return rebuildHistoryBlocks(db, first, last);
}

BlockRead readHistoryBlocks(QSqlDatabase& db, qint64 from, qint64 to, HistoryColumns& columns,
                            QSqlError& error)
{
    // Emptied before anything can go wrong, so that no early return leaves the values of an
    // earlier call.
    columns = HistoryColumns();
    if (from >= to)
        return BlockRead::Done;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(kReadBlocks)) {
        error = query.lastError();
        return BlockRead::Failed;
    }
    query.bindValue(0, historyBlockOf(from));
    // The span excludes to, so one that ends exactly on a block's start does not load that block.
    query.bindValue(1, historyBlockOf(to - 1));
    if (!query.exec()) {
        error = query.lastError();
        return BlockRead::Failed;
    }
    std::vector<StoredBlock> blocks;
    while (query.next()) {
        StoredBlock b{query.value(0).toLongLong(), query.value(1).toByteArray(),
                      query.value(2).toByteArray()};
        // This must come before any use of the bytes: value() and the copy below go by fixed sizes
        // and would read past the end of a short BLOB. error stays unset for this outcome.
        if (b.values.size() != kValueBytes || b.sources.size() != kSourceBytes)
            return BlockRead::Damaged;
        blocks.push_back(std::move(b));
    }
    if (query.lastError().isValid()) {
        error = query.lastError();
        return BlockRead::Failed;
    }

    // The first and the last stored moment of the span.
    qint64 first = 0;
    qint64 last = 0;
    bool found = false;
    for (const StoredBlock& b : blocks) {
        if (const qint64 slot = firstStored(b, from, to); slot >= 0) {
            first = b.start() + slot * kKpIntervalSeconds;
            found = true;
            break;
        }
    }
    if (!found)
        return BlockRead::Done;
    // The search above found a value, so this one from the back meets at least the same one, and
    // last cannot lie before first.
    for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
        if (const qint64 slot = lastStored(*b, from, to); slot >= 0) {
            last = b->start() + slot * kKpIntervalSeconds;
            break;
        }
    }

    // Both ends count: first equal to last gives 1 entry, two intervals apart give 3.
    const auto count = std::size_t((last - first) / kKpIntervalSeconds + 1);
    columns.moments.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        columns.moments[i] = first + qint64(i) * kKpIntervalSeconds;
    // These defaults also stand for blocks that have no row in the table, as the copy below
    // touches only the blocks that were read.
    columns.values.assign(count, std::numeric_limits<double>::quiet_NaN());
    columns.sources.assign(count, HistorySource::None);
    // Each block's part of [first, last] as it lies: the NaN and the zero bytes of its empty slots
    // are the columns' gaps already.
    HistorySource sourceOfByte[256];
    for (int byte = 0; byte < 256; ++byte)
        sourceOfByte[byte] = historySourceOf(byte);
    for (const StoredBlock& b : blocks) {
        const qint64 start = b.start();
        const qint64 begin = std::max<qint64>(first, start);
        // last is where the final interval begins, so the end lies one interval later; otherwise
        // the last value would stay a gap.
        const qint64 end = std::min<qint64>(last + kKpIntervalSeconds, start + kHistoryBlockSeconds);
        // A loaded block can lie wholly before first or after last when its values are outside the
        // span.
        if (begin >= end)
            continue;
        // slot is where the part begins in the block, at where it begins in the columns. If first
        // is slot 2000 and the span runs on, that block gives slot 2000, n 48 and at 0, and the
        // next block gives slot 0 and at 48.
        const qint64 slot = (begin - start) / kKpIntervalSeconds;
        const qint64 n = (end - begin) / kKpIntervalSeconds;
        const auto at = std::size_t((begin - first) / kKpIntervalSeconds);
        qFromLittleEndian<double>(b.values.constData() + slot * qsizetype(sizeof(double)), n,
                                  columns.values.data() + at);
        // Read as unsigned, because a byte of 128 or more could be negative as a plain char and
        // index before the table.
        const auto* bytes = reinterpret_cast<const unsigned char*>(b.sources.constData()) + slot;
        for (qint64 k = 0; k < n; ++k)
            columns.sources[at + std::size_t(k)] = sourceOfByte[bytes[k]];
    }
    return BlockRead::Done;
}

} // namespace kp
