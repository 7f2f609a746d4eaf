/*
 * Drives the real viewer window and checks its summary line, together with the notice, the day
 * list and the chart after a load. Each load test writes a two-day report to the local copy,
 * builds a window with a fixed clock, and presses the button or F5. The download fails at once, so
 * the window falls back to that copy. The copy therefore has to be written before the press, and
 * the clock decides whether the newest value counts as old.
 */
#include "tests/common/failurerecorder.h"
#include "tests/common/testsupport.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"
#include "app/summary.h"
#include "report/stormscale.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A report of two days; the second ends with unknown values (-1) where the reader reads them.
QByteArray report(const QByteArray& lastValues)
{
    // The 19 words between the date and the eight values, which stand where the reader skips them.
    const QByteArray middle = "    27  2 1 3 5 0 0 6 4     5  1 5 0 3 0 1 6 6    16   ";
    return ":Product: Daily Geomagnetic Data          DGD.txt\n"
           ":Issued: 1530 UT 01 Nov 2023\n#\n"
           "#  Date        A     K-indices        A     K-indices        A     K-indices\n"
           "2023 10 31" +
           middle +
           "1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00\n"
           "2023 11 01" +
           middle + lastValues + "\n";
}

// A moment in November 2023, the month of the report's issue time and of its second day. The
// newest value of that day belongs to 21:00 on the 1st.
QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2023, 11, day), QTime(hour, 0), Qt::UTC);
}

class SummaryWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(workDir_.isValid()); }

    QString localCopy() const { return workDir_.filePath(QStringLiteral("DGD.txt")); }

    // A window whose download fails at once, so a press shows the local copy.
    std::unique_ptr<TForm1> makeForm(const QDateTime& now,
                                     const kp::FormatSettings& fs = kptest::englishFormat())
    {
        ViewerSettings settings = kptest::viewerSettings(localCopy(), 0, fs);
        // Captured by copy, because the window calls the clock after this function has returned
        // and the reference may no longer be valid.
        settings.clock = [now] { return now; };
        return kptest::shownForm(settings);
    }

    // Finds the label by its object name and gives null when there is none, so callers check it
    // before use.
    static QLabel* summaryLabel(TForm1& form) { return form.findChild<QLabel*>(QStringLiteral("summary")); }

    // Must stay declared before recorder_: members are built in the order of declaration, and
    // recorder_ is given this list when it is built.
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
    QTemporaryDir workDir_;
};

// No load happens here, so the idle text must show. The geometry checks pin the layout: the label
// sits above the day list at the same width, while the window and the button keep fixed sizes.
TEST_F(SummaryWindow, BeforeAnyReportItSaysWhatTheButtonDoes)
{
    auto form = makeForm(utc(1, 23));
    EXPECT_EQ(form->summaryText(), kp::idleSummaryText());
    EXPECT_TRUE(form->Button1->toolTip().contains(QStringLiteral("F5")))
        << form->Button1->toolTip().toStdString();
    // The line takes its room from the day list; the window keeps its design size.
    const QLabel* label = summaryLabel(*form);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(form->size(), QSize(806, 375));
    EXPECT_TRUE(label->isVisible());
    EXPECT_LE(label->geometry().bottom(), form->Memo1->geometry().top());
    EXPECT_EQ(label->width(), form->Memo1->width());
    EXPECT_EQ(form->Button1->geometry(), QRect(6, 325, 248, 25));
}

// The level follows the newest value alone: 3.33 shows as 3+ and quiet, although 5.33 came earlier
// the same day. At 23:00 on the 1st that value is two hours old and no age is shown. At 00:00 on
// the 4th it is 51 hours past 21:00, which gives "2 days old".
TEST_F(SummaryWindow, AfterALoadInTwoLocales)
{
    ASSERT_TRUE(kptest::writeAll(localCopy(), report("0.67 5.33 2.00 4.67 3.67 1.33 0.00 3.33")));
    kp::FormatSettings dotTime = kptest::germanFormat();
    // A point here shows that the times in the summary, the notice and the chart labels all follow
    // the setting.
    dotTime.timeSeparator = QLatin1Char('.');
    const struct
    {
        kp::FormatSettings fs;
        QDateTime now;
        const char* summary;
        const char* noticeLine;
    } cases[] = {
        {kptest::englishFormat(), utc(1, 23),
         "Issued 01.11.23 15:30 UTC\nLatest Kp 3+ at 01.11.23 21:00 UTC\nLevel: quiet",
         "The copy's report was issued 01.11.23 15:30 UTC."},
        {dotTime, utc(4, 0),
         "Issued 01.11.23 15.30 UTC\nLatest Kp 3+ at 01.11.23 21.00 UTC\nLevel: quiet\n"
         "The newest value is 2 days old.",
         "The copy's report was issued 01.11.23 15.30 UTC."},
    };
    for (const auto& c : cases) {
        auto form = makeForm(c.now, c.fs);
        ASSERT_TRUE(kptest::pressAndWait(*form));
        EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
        EXPECT_EQ(form->summaryText(), QString::fromLatin1(c.summary));
        EXPECT_TRUE(form->notice().startsWith(QStringLiteral("The download failed")))
            << form->notice().toStdString();
        EXPECT_TRUE(form->notice().endsWith(QLatin1Char('\n') + QString::fromLatin1(c.noticeLine)))
            << form->notice().toStdString();
        // The day list and the chart keep their texts.
        EXPECT_EQ(form->Series1->label(0),
                  QStringLiteral("31.10.23 00") + c.fs.timeSeparator + QStringLiteral("00"));
        EXPECT_TRUE(form->Memo1->toPlainText().startsWith(QStringLiteral("31.10.2023 - ")));
    }
}

TEST_F(SummaryWindow, ReportWithoutIssueTimeStillShowsTheLatestValue)
{
    QByteArray bytes = report("1.00 2.00 3.00 4.00 5.00 6.00 7.00 9.00");
    // Removes the whole line with its line feed. The text has to match the one in report()
    // exactly, as a replace that finds nothing leaves the issue time in.
    bytes.replace(":Issued: 1530 UT 01 Nov 2023\n", "");
    ASSERT_TRUE(kptest::writeAll(localCopy(), bytes));
    auto form = makeForm(utc(2, 0));
    ASSERT_TRUE(kptest::pressAndWait(*form));
    // The value is fresh at the window's clock and reaches the default threshold: with no
    // notification service in the tests, the summary line carries the alert.
    EXPECT_EQ(form->summaryText(),
              QStringLiteral("Latest Kp 9o at 01.11.23 21:00 UTC\nLevel: G5 extreme storm\n"
                             "Alert: Geomagnetic storm G5 (Kp 9o)"));
    EXPECT_FALSE(form->notice().contains(QStringLiteral("issued"))) << form->notice().toStdString();
}

TEST_F(SummaryWindow, F5PressesTheLoadButton)
{
    ASSERT_TRUE(kptest::writeAll(localCopy(), report("1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00")));
    auto form = makeForm(utc(2, 0));
    QApplication::setActiveWindow(form.get());
    // Qt delivers a shortcut only in the active window, so the key has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Connected before the key is sent, so that the end of the load is not missed.
    QSignalSpy finished(form.get(), &TForm1::loadFinished);
    // The key goes to the day list and not to the button, which shows that F5 works from another
    // widget of the window.
    QTest::keyClick(form->Memo1, Qt::Key_F5);
    ASSERT_TRUE(finished.wait(kptest::kLoadWaitMs));
    QApplication::processEvents();
    // Two days of eight values each.
    EXPECT_EQ(form->Series1->count(), 16);
    EXPECT_TRUE(form->summaryText().contains(QStringLiteral("Latest Kp 8o")))
        << form->summaryText().toStdString();
}

// Pixels of the grabbed summary line close to a colour (anti-aliased text keeps its stems' colour).
int pixelsNear(const QImage& image, const QColor& colour)
{
    constexpr int kTolerance = 24;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The three channel differences are added up, so 10 + 10 + 4 = 24 still counts and 10
            // + 10 + 5 = 25 does not.
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) <=
                kTolerance)
                ++count;
        }
    }
    return count;
}

// The two cases differ in the last value alone and swap the expected and the absent colour.
// Earlier values up to 7.00 must not colour the line, so 1.33 at the end has to show quiet with no
// trace of G1.
TEST_F(SummaryWindow, PictureShowsTheLevelColour)
{
    const struct
    {
        const char* values;
        kp::StormLevel shown;
        kp::StormLevel absent;
    } cases[] = {
        {"1.00 2.00 3.00 4.00 5.00 6.00 7.00 5.33", kp::StormLevel::G1, kp::StormLevel::Quiet},
        {"1.00 2.00 3.00 4.00 5.00 6.00 7.00 1.33", kp::StormLevel::Quiet, kp::StormLevel::G1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(kptest::writeAll(localCopy(), report(c.values)));
        auto form = makeForm(utc(2, 0));
        ASSERT_TRUE(kptest::pressAndWait(*form));
        QLabel* label = summaryLabel(*form);
        ASSERT_NE(label, nullptr);
        // Renders the label itself, so the check covers the colours as drawn and not just the text
        // behind them.
        const QImage picture = label->grab().toImage();
        EXPECT_GT(pixelsNear(picture, kp::stormLevelColor(c.shown)), 10) << c.values;
        EXPECT_EQ(pixelsNear(picture, kp::stormLevelColor(c.absent)), 0) << c.values;
    }
}

} // namespace
