// Where a shown or exported value comes from, and the one word each kind is written as (the CSV's
// kind column): NOAA's report, its forecast, and GFZ Potsdam's record, preliminary or definitive.
// The sources the history stores (HistorySource) are among them, each beside its kind; the
// forecast is never stored.
#pragma once

#include "store/historyvalue.h"

#include <QString>

namespace kp {

enum class SourceKind { Report, Forecast, PreliminaryRecord, DefinitiveRecord };

struct SourceKindEntry
{
    SourceKind kind;
    const char* word;     // as the CSV export writes it
    HistorySource stored; // None: a kind the history never stores
};

// The one table of the kinds and their words.
inline constexpr SourceKindEntry kSourceKinds[] = {
    {SourceKind::Report, "report", HistorySource::Report},
    {SourceKind::Forecast, "forecast", HistorySource::None},
    {SourceKind::PreliminaryRecord, "record-preliminary", HistorySource::PreliminaryRecord},
    {SourceKind::DefinitiveRecord, "record", HistorySource::DefinitiveRecord},
};

// The kind's word: "report", "forecast", "record-preliminary", "record".
QString sourceKindWord(SourceKind kind);

// The word of a stored value's kind, from the same table; empty for None.
QString historySourceName(HistorySource source);

} // namespace kp
