// The made-up Kp record (testing/recordmaker.h) as the values a store holds: what the import
// merges (definitive, the newest preliminary, the missing values left out), for tests and
// benchmarks that fill a store without reading a record file.
#pragma once

#include "store/historyvalue.h"
#include "testing/recordmaker.h"

#include <vector>

namespace kptest {

// The made-up values of intervals [0, shape.intervals) of `shape`, the first at `firstMoment`
// (UTC seconds, a three-hour mark); by default the record's start, 1932-01-01 00:00 UTC.
std::vector<kp::HistoryValue> madeUpHistoryValues(const RecordShape& shape = {});
std::vector<kp::HistoryValue> madeUpHistoryValues(const RecordShape& shape, qint64 firstMoment);

// When such a record was issued: the end of its last interval.
qint64 madeUpHistoryIssued(const RecordShape& shape, qint64 firstMoment);

} // namespace kptest
