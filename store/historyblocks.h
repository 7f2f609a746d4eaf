// The history's packed columns, kept beside its rows (store/historystore.h) so that a long range
// reads a few BLOBs instead of a row per value: the three-hour intervals are cut into blocks of
// kHistoryBlockIntervals, and each block that holds a value is one row of table kp_blocks with two
// BLOBs, its values (little-endian IEEE doubles, NaN where nothing is stored) and their sources (a
// byte each, HistorySource's number, 0 where nothing is stored). The whole Kp record since 1932
// is about 140 blocks. The texts stay in the rows only (the export reads them there).
//
// The blocks are made from the rows and from nothing else: a merge builds again, in its own
// transaction, every block whose rows it changed, and the upgrade of a store of the schema before
// them builds them all; so they hold exactly what the rows hold. All functions work inside the
// caller's transaction on the caller's connection.
#pragma once

#include "store/historyvalue.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlError;

namespace kp {

// Intervals per block: 256 days; a block's BLOBs take 18 KiB.
inline constexpr qint64 kHistoryBlockIntervals = 2048;
inline constexpr qint64 kHistoryBlockSeconds = kHistoryBlockIntervals * kKpIntervalSeconds;

// The statement that makes the blocks' table.
QString historyBlocksTable();

// The block a moment's interval lies in (moments before 1970 too), and a block's first moment.
qint64 historyBlockOf(qint64 moment);
qint64 historyBlockStart(qint64 block);

// Builds the blocks [first, last] again from the rows (a block without rows goes); nullopt when
// done, else the error.
std::optional<QSqlError> rebuildHistoryBlocks(QSqlDatabase& db, qint64 first, qint64 last);
// The same for the blocks given (in any order, repeats allowed), a run of neighbours at a time.
std::optional<QSqlError> rebuildHistoryBlocks(QSqlDatabase& db, std::vector<qint64> blocks);
// The same for every block the rows reach.
std::optional<QSqlError> rebuildAllHistoryBlocks(QSqlDatabase& db);

enum class BlockRead {
    Done,    // `columns` holds the span's values
    Failed,  // the statement failed: `error` says why
    Damaged, // a block's BLOBs are not of the size they must be
};
// The stored values with from <= moment < to as columns without texts, as the rows give them
// (every three-hour mark from the first stored value in the span to the last, gaps NaN and None).
BlockRead readHistoryBlocks(QSqlDatabase& db, qint64 from, qint64 to, HistoryColumns& columns,
                            QSqlError& error);

} // namespace kp
