/*
 * Turns the generated record into store values in time order, one for each interval that has a
 * value.
 */
#include "testing/madeuphistory.h"

#include <cmath>

namespace kptest {

std::vector<kp::HistoryValue> madeUpHistoryValues(const RecordShape& shape)
{
    return madeUpHistoryValues(shape, recordMoment(QDate(1932, 1, 1), 0));
}

std::vector<kp::HistoryValue> madeUpHistoryValues(const RecordShape& shape, qint64 firstMoment)
{
    std::vector<kp::HistoryValue> values;
    values.reserve(std::size_t(shape.intervals));
    for (qsizetype i = 0; i < shape.intervals; ++i) {
        const double value = madeUpValue(shape, i);
        // A missing interval is skipped while i still advances, so later values keep their own
        // times.
        if (std::isnan(value))
            continue;
        // With 10 intervals of which 2 are preliminary, 0 to 7 are definitive and 8 and 9
        // preliminary.
        values.push_back({firstMoment + i * kp::kKpIntervalSeconds, value,
                          QString::fromLatin1(madeUpValueText(shape, i)),
                          i < shape.intervals - shape.preliminary ? kp::HistorySource::DefinitiveRecord
                                                                  : kp::HistorySource::PreliminaryRecord});
    }
    return values;
}

qint64 madeUpHistoryIssued(const RecordShape& shape, qint64 firstMoment)
{
    return firstMoment + shape.intervals * kp::kKpIntervalSeconds;
}

} // namespace kptest
