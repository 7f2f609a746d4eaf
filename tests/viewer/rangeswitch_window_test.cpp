// Switching ranges is drawing another model: the chart keeps what it shows until a longer range has
// been read, a press while "All" is shown builds the long curve once, and the forecast leaves the
// chart with the report's view and comes back with it. A longer range is drawn for reading (column
// means and highest marks) under calendar labels; the report's view comes back pixel for pixel.
#include "app/historyrange.h"
#include "chart/chartpainter.h"
#include "tests/common/failurerecorder.h"
#include "tests/viewer/historywindowsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using kp::HistoryRange;
using kp::HistorySource;

const QString kMonthTitle = QStringLiteral("График геомагнитной активности за последние 30 дней");
const QString kAllTitle = QStringLiteral("График геомагнитной активности с 1932 года");
constexpr int kReportPoints = 240;
const kptest::StoredRun kRecordYears{QDate(1932, 1, 1), 731 * 8, "2.333", HistorySource::DefinitiveRecord};

class RangeSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {kRecordYears}));
        ASSERT_TRUE(folder.copySampleReport());
        // The sample forecast, issued the evening before the sample report's day ends: it looks ahead.
        ASSERT_TRUE(kptest::writeAll(folder.path(QStringLiteral("forecast.txt")),
                                     kptest::readAll(kptest::fixturePath(QStringLiteral("forecast.txt")))));
        form = kptest::shownForm(folder.settings());
        ASSERT_TRUE(kptest::waitForHistory(*form));
        ASSERT_TRUE(kptest::pressAndWait(*form));
        ASSERT_TRUE(kptest::waitForHistory(*form));
        ASSERT_EQ(form->Series1->count(), kReportPoints);
        ASSERT_NE(form->Series5, nullptr) << "the kept forecast is not shown";
    }

    kptest::HistoryFolder folder;
    QStringList failures;
    kptest::FailureRecorder recorder{failures};
    std::unique_ptr<TForm1> form;
};

// "All" chosen: until the worker's read comes back (only through the event loop), the chart shows
// the report's view whole, never an empty curve; then the record, under its title.
TEST_F(RangeSwitch, TheChartStaysUntilTheLongerRangeIsRead)
{
    const double bottomMax = form->ch->bottomAxis().maximum();
    form->setRange(HistoryRange::All);
    EXPECT_EQ(form->range(), HistoryRange::All);
    EXPECT_EQ(form->Series1->count(), kReportPoints);
    EXPECT_EQ(form->ch->look().title.value(0), kMonthTitle);
    EXPECT_EQ(form->ch->bottomAxis().maximum(), bottomMax);
    EXPECT_NE(form->Series5, nullptr);
    EXPECT_TRUE(form->summaryText().contains(QStringLiteral("Reading the history")))
        << form->summaryText().toStdString();

    ASSERT_TRUE(kptest::waitForHistory(*form));
    ASSERT_NE(form->shownHistory(), nullptr);
    EXPECT_EQ(form->Series1->count(), int(form->shownHistory()->columns.size()));
    EXPECT_EQ(form->Series1->y(0), 2.333);
    EXPECT_EQ(form->ch->look().title.value(0), kAllTitle);
    EXPECT_EQ(form->Series5, nullptr) << "the forecast stayed on the record's chart";
    EXPECT_FALSE(form->ch->nowLine().has_value());

    form->setRange(HistoryRange::Report);
    EXPECT_EQ(form->Series1->count(), kReportPoints);
    EXPECT_NE(form->Series5, nullptr) << "the forecast did not come back with the report's view";
    EXPECT_TRUE(form->ch->nowLine().has_value());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// A press while "All" is shown: the report is kept in the history and the range read again once,
// so the long curve is built once (it was built three times when the report was drawn into the
// curve first and the range drawn again after it and after the forecast).
TEST_F(RangeSwitch, APressWhileAllIsShownBuildsTheLongCurveOnce)
{
    form->setRange(HistoryRange::All);
    ASSERT_TRUE(kptest::waitForHistory(*form));
    ASSERT_NE(form->shownHistory(), nullptr);
    const int builds = form->curveBuilds();
    const std::uint64_t replaced = form->Series1->replacedCount();

    QSignalSpy forecastEnded(form.get(), &TForm1::forecastFinished);
    ASSERT_TRUE(kptest::pressAndWait(*form));
    ASSERT_TRUE(kptest::waitForHistory(*form));
    EXPECT_GE(forecastEnded.count(), 1);
    EXPECT_LE(form->curveBuilds() - builds, 1);
    // The curve itself says so too: its points were replaced whole once at most.
    EXPECT_LE(form->Series1->replacedCount() - replaced, 1u);
    ASSERT_NE(form->shownHistory(), nullptr);
    EXPECT_GT(form->Series1->count(), kRecordYears.count) << "the report's values are not on the curve";
    EXPECT_EQ(form->Series1->count(), int(form->shownHistory()->columns.size()));
    EXPECT_EQ(form->ch->look().title.value(0), kAllTitle);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// "All": the curve is drawn for reading and the bottom axis labels whole years; back in the
// report's view the chart is drawn exactly as before, its axis labelled by the points' labels.
TEST_F(RangeSwitch, LongerRangesDrawnForReadingUnderCalendarLabelsTheReportsViewAsBefore)
{
    const QImage before = form->ch->renderImage();
    EXPECT_FALSE(form->ch->bottomAxis().calendar().enabled());
    EXPECT_EQ(form->Series1->summarySpan(), 0.0);

    form->setRange(HistoryRange::All);
    ASSERT_TRUE(kptest::waitForHistory(*form));
    ASSERT_NE(form->shownHistory(), nullptr);
    const QImage all = form->ch->renderImage();
    EXPECT_GT(form->Series1->summarySpan(), 0.0);
    EXPECT_TRUE(form->ch->bottomAxis().calendar().enabled());
    kp::ChartLayout layout;
    layout.size = form->ch->size();
    layout.plot = form->ch->plotRect();
    const std::vector<kp::AxisLabel> labels = kp::bottomAxisLabels(form->ch->bottomAxis(), {}, layout, all);
    ASSERT_GE(labels.size(), 2u);
    for (const kp::AxisLabel& label : labels) {
        bool year = false;
        EXPECT_GE(label.text.toInt(&year), 1932) << label.text.toStdString();
        EXPECT_TRUE(year && label.text.size() == 4) << label.text.toStdString();
    }

    form->setRange(HistoryRange::Report);
    EXPECT_EQ(form->Series1->summarySpan(), 0.0);
    EXPECT_FALSE(form->ch->bottomAxis().calendar().enabled());
    EXPECT_TRUE(form->ch->renderImage() == before) << "the report's view is drawn otherwise than before";
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

} // namespace
