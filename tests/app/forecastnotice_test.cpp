// What a load says about the forecast: nothing when it came or was not asked for, why none is
// shown, and that an older kept one is.
#include "app/forecastnotice.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

namespace {

// Checks the sentence shown after a load, which depends on three things: how the download went,
// what the kept copy holds, and whether its forecast ended up on the chart. A helper builds the
// copy in each state, and the table combines those states with a download that came, failed, had
// no way to try or was not tried. The texts are compared whole, with an empty text where nothing
// is to be said.
const QString kNotFound = QStringLiteral("the server answered 404 Not Found");

// The kept copy as read: the sample forecast (issued 13.12.26 22:05 UTC), none, bytes that are not
// a forecast, or the sample refused as issued more than a day after now.
enum class Copy { Forecast, None, NotAForecast, IssuedAhead };

const QString kAhead =
    QStringLiteral("the forecast's issue time, 13.12.2026 22:05 UTC, lies more than a day after now");

// Builds the copy as a read would leave it, without a file of its own: the good bytes come from
// the sample, and the failure text is set by hand.
kp::LoadedForecast copyOf(Copy copy)
{
    kp::LoadedForecast loaded;
    // Returns before `read` is set, so the reason tells of a file that could not be read at all.
    if (copy == Copy::None) {
        loaded.failure = QStringLiteral("File not found");
        return loaded;
    }
    loaded.read = true;
    loaded.bytes = copy != Copy::NotAForecast
                       ? kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt")))
                       : QByteArray("not a forecast\n");
    // Parsed for the refused copy as well: it reads as a forecast, and only the failure text set
    // afterwards marks it as not to be shown.
    loaded.content = kp::readForecast(loaded.bytes);
    if (copy == Copy::IssuedAhead)
        loaded.failure = kAhead;
    return loaded;
}

TEST(ForecastNotice, Table)
{
    // One attempt with an empty reason is a download that came; a reason makes it a failed one.
    const kp::FetchOutcome came{{{"HTTPS", {}}}};
    const kp::FetchOutcome failed{{{"HTTPS", kNotFound}}};
    // No attempts at all. This is not a success either, yet it must not be reported as a failed
    // download.
    const kp::FetchOutcome noWay;
    // Ends in a line break, because what became of the kept copy follows on a line of its own.
    const QString failedLine =
        QStringLiteral("The forecast download failed: the server answered 404 Not Found.\n");
    const struct
    {
        const char* what;
        // Null when no download was tried; the notice is then empty whatever became of the copy.
        const kp::FetchOutcome* fetched;
        Copy copy;
        // Given apart from the copy, since a good forecast may still be left out when it ends
        // before the report's newest value.
        bool shown;
        QString text;
    } cases[] = {
        {"came and shown", &came, Copy::Forecast, true, {}},
        {"not tried, shown", nullptr, Copy::Forecast, true, {}},
        {"not tried, none kept", nullptr, Copy::None, false, {}},
        {"not tried, the kept one is old", nullptr, Copy::Forecast, false, {}},
        {"no way to try", &noWay, Copy::None, false, {}},
        {"came but looks no further than the report", &came, Copy::Forecast, false,
         QStringLiteral("No forecast: the forecast issued 13.12.26 22:05 UTC ends before the report's newest "
                        "value.")},
        {"came but the copy cannot be read", &came, Copy::None, false,
         QStringLiteral("No forecast: forecast.txt could not be read: File not found.")},
        {"came but the copy is no forecast", &came, Copy::NotAForecast, false,
         QStringLiteral("No forecast: forecast.txt does not read as a forecast.")},
        {"failed, the kept one shown", &failed, Copy::Forecast, true,
         failedLine + QStringLiteral("Showing the forecast issued 13.12.26 22:05 UTC.")},
        {"failed, the kept one is old", &failed, Copy::Forecast, false,
         failedLine +
             QStringLiteral(
                 "The kept forecast, issued 13.12.26 22:05 UTC, ends before the report's newest value.")},
        {"failed, none kept", &failed, Copy::None, false,
         failedLine + QStringLiteral("There is no kept forecast.")},
        {"failed, the kept one is no forecast", &failed, Copy::NotAForecast, false,
         failedLine + QStringLiteral("The kept forecast.txt does not read as a forecast.")},
        {"came but the copy is issued ahead", &came, Copy::IssuedAhead, false,
         QStringLiteral("No forecast: ") + kAhead + QStringLiteral(".")},
        {"failed, the kept one is issued ahead", &failed, Copy::IssuedAhead, false,
         failedLine + QStringLiteral("The kept forecast is not shown: ") + kAhead + QStringLiteral(".")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kp::forecastNotice(c.fetched, copyOf(c.copy), c.shown, kptest::englishFormat()), c.text)
            << c.what;
    }
}

} // namespace
