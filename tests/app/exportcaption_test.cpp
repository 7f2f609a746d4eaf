// The exported image's caption texts: the title, the span in view in UTC with four-digit years,
// and the source: the report's issue time, GFZ Potsdam's credit where its record is shown, the
// kept reports otherwise; always the zone.
#include "app/exportcaption.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

namespace {

// Feeds hand-written caption facts to kp::exportCaption and compares the resulting texts whole, so
// a changed dash, separator or wording fails. The ends of the span go in as UTC seconds, made here
// from a date and a full hour, and come back as formatted text. One test walks a table of views,
// the other changes only the format settings.
qint64 utcSeconds(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toSecsSinceEpoch();
}

TEST(ExportCaption, TextsPerView)
{
    // The two entries come back as one text, in this order, joined by a middle dot with a space on
    // each side.
    const QStringList title = {QStringLiteral("График геомагнитной активности с 1932 года"),
                               QStringLiteral("Planetary K-indices")};
    const QString joined = QStringLiteral("График геомагнитной активности с 1932 года · Planetary K-indices");
    const QDateTime issued(QDate(2026, 12, 14), QTime(22, 0), Qt::UTC);
    const struct
    {
        const char* name;
        kp::CaptionFacts facts;
        // Empty when neither end of the span is given; the source is still named then.
        const char* range;
        // With the fourth fact false the report is named, by its issue time if it has one; with it
        // true the sixth fact decides between the record's credit and the kept reports.
        const char* source;
    } cases[] = {
        {"the report's view",
         {title, utcSeconds(2026, 11, 15, 0), utcSeconds(2026, 12, 14, 21), false, issued, false},
         "15.11.2026 00:00 – 14.12.2026 21:00", "NOAA SWPC report issued 14.12.2026 22:00 UTC"},
        {"a report without an issue line",
         {title, utcSeconds(2026, 11, 15, 0), utcSeconds(2026, 12, 14, 21), false, std::nullopt, false},
         "15.11.2026 00:00 – 14.12.2026 21:00", "NOAA SWPC daily geomagnetic data report"},
        {"all, with the record",
         {title, utcSeconds(1932, 1, 1, 0), utcSeconds(2026, 12, 15, 9), true, std::nullopt, true},
         "01.01.1932 00:00 – 15.12.2026 09:00", "Kp record: GFZ Potsdam (CC BY 4.0)"},
        {"a year of reports only",
         {title, utcSeconds(2026, 1, 1, 0), utcSeconds(2026, 12, 15, 9), true, std::nullopt, false},
         "01.01.2026 00:00 – 15.12.2026 09:00", "NOAA SWPC daily reports kept in the history"},
        {"zoomed where no value is", {title, std::nullopt, std::nullopt, true, std::nullopt, true}, "",
         "Kp record: GFZ Potsdam (CC BY 4.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kp::ExportCaption caption = kp::exportCaption(c.facts, kptest::englishFormat());
        EXPECT_EQ(caption.title, joined);
        // The literals hold an en dash, which is not ASCII, so they must be decoded as UTF-8 to
        // compare equal.
        EXPECT_EQ(caption.range, QString::fromUtf8(c.range));
        EXPECT_EQ(caption.source, QString::fromUtf8(c.source));
        EXPECT_EQ(caption.zone, QStringLiteral("UTC"));
    }
}

TEST(ExportCaption, MomentsFollowTheLocalesTimeSeparator)
{
    kp::FormatSettings fs = kptest::englishFormat();
    // Replaces the colon in 06:00 alone; the dots of the date stay.
    fs.timeSeparator = QLatin1Char('.');
    const kp::CaptionFacts facts{{}, utcSeconds(2003, 10, 29, 6), utcSeconds(2003, 10, 31, 21), true, {}, true};
    EXPECT_EQ(kp::exportCaption(facts, fs).range, QStringLiteral("29.10.2003 06.00 – 31.10.2003 21.00"));
}

} // namespace
