// The one table of source kinds: every source the history stores has exactly one kind, the words
// are the export's and no two kinds share one.
#include "store/sourcekinds.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

struct KindCase
{
    kp::SourceKind kind;
    kp::HistorySource stored;
    const char* word;
};

// The export's words, as scripts reading the CSV's kind column expect them.
const KindCase kKindCases[] = {
    {kp::SourceKind::Report, kp::HistorySource::Report, "report"},
    {kp::SourceKind::Forecast, kp::HistorySource::None, "forecast"},
    {kp::SourceKind::PreliminaryRecord, kp::HistorySource::PreliminaryRecord, "record-preliminary"},
    {kp::SourceKind::DefinitiveRecord, kp::HistorySource::DefinitiveRecord, "record"},
};

TEST(SourceKinds, EachKindHasItsWordAndStoredSourcesTheSame)
{
    for (const KindCase& c : kKindCases) {
        EXPECT_EQ(kp::sourceKindWord(c.kind), QLatin1String(c.word)) << c.word;
        if (c.stored != kp::HistorySource::None) {
            EXPECT_EQ(kp::historySourceName(c.stored), QLatin1String(c.word)) << c.word;
        }
    }
    EXPECT_TRUE(kp::historySourceName(kp::HistorySource::None).isEmpty());
}

TEST(SourceKinds, EveryStoredSourceHasOneKindAndNoWordIsShared)
{
    for (const kp::HistorySource source : kp::kStoredHistorySources) {
        int kinds = 0;
        for (const kp::SourceKindEntry& entry : kp::kSourceKinds)
            kinds += entry.stored == source ? 1 : 0;
        EXPECT_EQ(kinds, 1) << int(source);
    }
    QSet<QString> words;
    for (const kp::SourceKindEntry& entry : kp::kSourceKinds)
        words.insert(QString::fromLatin1(entry.word));
    EXPECT_EQ(words.size(), qsizetype(std::size(kp::kSourceKinds)));
}

} // namespace
