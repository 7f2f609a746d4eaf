/*
 * Looks words up in kSourceKinds by a linear scan, from either the kind or the stored source.
 */
#include "store/sourcekinds.h"

namespace kp {

QString sourceKindWord(SourceKind kind)
{
    for (const SourceKindEntry& entry : kSourceKinds) {
        if (entry.kind == kind)
            return QString::fromLatin1(entry.word);
    }
    return QString();
}

QString historySourceName(HistorySource source)
{
    // Without this, None would match the forecast's row and come back as "forecast".
    if (source == HistorySource::None)
        return QString();
    for (const SourceKindEntry& entry : kSourceKinds) {
        if (entry.stored == source)
            return QString::fromLatin1(entry.word);
    }
    return QString();
}

} // namespace kp
