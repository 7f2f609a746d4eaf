/*
 * Drives a real TForm1 through Qt events and checks what it then shows: widget geometry, chart
 * series, status bar panels, day list, notice text and drawn pixels. The tests build their form
 * through makeForm, whose settings point at a file in a temporary directory, and may put a report
 * there first to serve as the earlier copy. A load is started by a click on Button1 and must end
 * before its results are read, while pointer moves need the axis range settled first, because
 * pixels are worked out from the axes. Failures reported during a test gather in the fixture's
 * list, which is compared with the expected messages.
 */
#include "platform/application.h"
#include "readout/readouttext.h"
#include "tests/common/failurerecorder.h"
#include "testing/pyftpserver.h"
#include "tests/common/testsupport.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"
#include "viewer/rangechoice.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using kptest::englishFormat;
using kptest::germanFormat;

// Gathers the panels in index order, so that a test can compare the whole bar in one check or pick
// a panel by its index.
QStringList panelTexts(const kp::StatusBar& sb)
{
    QStringList texts;
    for (int i = 0; i < sb.panelCount(); ++i)
        texts << sb.panelText(i);
    return texts;
}

// GoogleTest builds a new fixture for each test, so a test starts with an empty directory and an
// empty failure list, and no report copy or settings pass from one test to another.
class ViewerWindow : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with a directory
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(workDir_.isValid()); }

    // Where the form keeps its local copy of the report. A test that writes this file before the
    // press gives the form something to fall back on; without it a failed download has nothing to
    // show.
    QString localCopy() const { return workDir_.filePath(QStringLiteral("DGD.txt")); }

    // With the default port 0 there is no server to reach, so a press takes the failed-download
    // path. The window is shown, exposed and its events handled before it is returned, because the
    // tests read geometry and axis positions straight away.
    std::unique_ptr<TForm1> makeForm(quint16 port = 0, const kp::FormatSettings& fs = englishFormat())
    {
        auto form = std::make_unique<TForm1>(kptest::viewerSettings(localCopy(), port, fs));
        form->show();
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::processEvents();
        return form;
    }

    // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs on
    // with whatever the form holds.
    static void press(TForm1& form) { ASSERT_TRUE(kptest::pressAndWait(form)); }

    static void movePointer(TForm1& form, QPoint pixel) { kptest::movePointer(form.ch, pixel); }

    // The chart pixel of a value pair, by the chart's own axes.
    static QPoint pixelOf(TForm1& form, double x, double y)
    {
        // The result holds for the current axis ranges and chart size. Call it after the load,
        // setMinMax or resize that changes them, not before.
        return QPoint(form.ch->bottomAxis().calcPosValue(x), form.ch->leftAxis().calcPosValue(y));
    }

    // Declared ahead of recorder_, which is built with a reference to it: members are made in
    // declaration order and destroyed in reverse, so the list outlives its recorder.
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
    QTemporaryDir workDir_;
};

TEST_F(ViewerWindow, LayoutAtTheDesignSizeAndAfterAResize)
{
    auto form = makeForm();
    // Fatal, since the numbers below add up to this size: 544 + 262 = 806 across and 356 + 19 =
    // 375 down.
    ASSERT_EQ(form->size(), QSize(806, 375));
    EXPECT_EQ(form->ch->geometry(), QRect(0, 0, 544, 356));
    EXPECT_EQ(form->sb->geometry(), QRect(0, 356, 806, 19));
    EXPECT_EQ(form->Panel1->geometry(), QRect(544, 0, 262, 356));
    // The summary line sits above the day list and takes its room from it, the pointer line too.
    const QWidget* summary = form->findChild<QWidget*>(QStringLiteral("summary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->geometry(), QRect(6, 0, 248, summary->height()));
    // Under it the pointer line, one line high whether it says something or not.
    const int pointerTop = summary->height() + 6;
    EXPECT_EQ(form->pointerLine->geometry(), QRect(6, pointerTop, 248, form->pointerLine->height()));
    EXPECT_GE(form->pointerLine->height(), form->pointerLine->fontMetrics().height());
    // Summary and pointer line heights depend on the font, so they are measured and each is
    // followed by a gap of 6. The sum is the top of the control row.
    const int summaryRoom = pointerTop + form->pointerLine->height() + 6;
    // So does the row of small controls below it: the range choice, the record's import and the
    // two exports from the left, the settings at the right end, side by side inside the panel.
    const QToolButton* settingsButton = form->settingsButton;
    // Listed from left to right: the loop below compares each control with the one before it, so
    // the order matters here.
    const std::vector<const QWidget*> row = {form->rangeChoice, form->recordButton, form->pngButton,
                                             form->csvButton, settingsButton};
    int rowHeight = 0;
    for (const QWidget* control : row)
        rowHeight = std::max(rowHeight, control->height());
    const int rowRoom = rowHeight + 6;
    EXPECT_LE(rowHeight, 26);
    EXPECT_EQ(form->rangeChoice->x(), 6);
    // QRect::right() is left + width - 1, hence the -1: a control that ends with the 248 wide
    // column starting at 6 has its right at 253.
    EXPECT_EQ(settingsButton->geometry().right(), 6 + 248 - 1);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const QRect at = row[i]->geometry();
        EXPECT_TRUE(row[i]->isVisible()) << i;
        EXPECT_GE(at.top(), summaryRoom) << i;
        EXPECT_LE(at.bottom(), summaryRoom + rowHeight - 1) << i;
        if (i > 0) {
            EXPECT_GT(at.left(), row[i - 1]->geometry().right()) << i;
        }
    }
    EXPECT_TRUE(settingsButton->toolTip().contains(QStringLiteral("Ctrl+,")))
        << settingsButton->toolTip().toStdString();
    // The list's bottom edge stays at 319, 6 above the button at 325. Whatever the rows above it
    // take moves its top down and shortens it by the same amount.
    EXPECT_EQ(form->Memo1->geometry(), QRect(6, summaryRoom + rowRoom, 248, 319 - summaryRoom - rowRoom));
    EXPECT_EQ(form->Button1->geometry(), QRect(6, 325, 248, 25));
    EXPECT_EQ(form->sb->panelRect(2), QRect(140, 0, 150, 19));
    EXPECT_EQ(form->sb->panelRect(3), QRect(290, 0, 516, 19));

    // Growing the window gives all the extra room to the chart and the list: the side panel stays
    // 262 wide and the bar 19 high, so the chart becomes 1000 - 262 = 738 by 500 - 19 = 481.
    form->resize(1000, 500);
    QApplication::processEvents();
    EXPECT_EQ(form->ch->geometry(), QRect(0, 0, 738, 481));
    EXPECT_EQ(form->Panel1->geometry(), QRect(738, 0, 262, 481));
    EXPECT_EQ(form->Button1->geometry(), QRect(6, 481 - 6 - 25, 248, 25));
    // 37 is the button's 25 with a gap of 6 above and below it; the other terms are the same rows
    // as before the resize.
    EXPECT_EQ(form->Memo1->height(), 481 - 37 - (summary->height() + 6) - (form->pointerLine->height() + 6) - rowRoom);
    EXPECT_EQ(form->sb->panelRect(3).right(), 999);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Зорвель. NOAA, Space Weather Prediction Center"));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("загрузить метеосводку"));
}

TEST_F(ViewerWindow, StateAfterCreation)
{
    auto form = makeForm();
    EXPECT_EQ(form->ch->seriesCount(), 4);
    EXPECT_EQ(form->Series1->count(), 0);
    for (kp::LineSeries* line : {form->Series2, form->Series3}) {
        // Points 0 to 240, one more than the 240 values of a full report, so the reference lines
        // reach one step past the last reading.
        ASSERT_EQ(line->count(), 241);
        EXPECT_EQ(line->x(240), 240);
        EXPECT_EQ(line->colorAt(0), clYellow); // the red "Critical" line's points carry yellow too
        EXPECT_EQ(line->colorAt(240), clYellow);
    }
    EXPECT_EQ(form->Series2->y(0), 3);
    EXPECT_EQ(form->Series3->y(120), 4);
    EXPECT_EQ(form->Series3->penWidth(), 3);
    ASSERT_EQ(form->Series4->count(), 3);
    const TColor markerColors[] = {clYellow, clBlue, clRed};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->Series4->x(i), 0);
        EXPECT_EQ(form->Series4->y(i), 0);
        EXPECT_EQ(form->Series4->colorAt(i), markerColors[i]);
    }
    QStringList titles;
    for (int i = 0; i < form->ch->seriesCount(); ++i)
        titles << form->ch->series(i)->legendText();
    EXPECT_EQ(titles, (QStringList{"Planetary K-indices", "Normal", "Critical", "Metka"}));
    EXPECT_EQ(panelTexts(*form->sb), QStringList(4, QString()));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ViewerWindow, PressLoadsFromAnFtpServerAndASecondPressReplaces)
{
    kptest::PyFtpServer server;
    ASSERT_TRUE(
        server.put(QStringLiteral("pub/latest/DGD.txt"), kptest::readAll(kptest::fixturePath("DGD.txt"))));
    ASSERT_TRUE(server.start()) << server.log().toStdString();
    auto form = makeForm(server.port());

    // A plain click instead of press(), which would wait for the end of the load and miss the busy
    // state checked next.
    form->Button1->click();
    EXPECT_FALSE(form->Button1->isEnabled()); // while the download runs
    EXPECT_EQ(form->cursor().shape(), Qt::BusyCursor);
    // The text area has a cursor of its own: the busy one covers it too.
    const Qt::CursorShape memoShape = Qt::IBeamCursor;
    EXPECT_EQ(form->Memo1->viewport()->cursor().shape(), Qt::BusyCursor);
    // The spy is attached after the click, so the test relies on loadFinished coming later, out of
    // the event loop that wait() runs.
    QSignalSpy finished(form.get(), &TForm1::loadFinished);
    ASSERT_TRUE(finished.wait(kptest::kLoadWaitMs));
    QApplication::processEvents();
    EXPECT_EQ(form->Memo1->viewport()->cursor().shape(), memoShape);

    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    EXPECT_TRUE(form->notice().isEmpty());
    // Every day of the report, station outages and today included; a missing value is a gap.
    ASSERT_EQ(form->Series1->count(), 240);
    EXPECT_EQ(form->Series1->x(239), 239);
    EXPECT_EQ(form->Series1->label(0), QStringLiteral("15.11.26 00:00"));
    EXPECT_DOUBLE_EQ(form->Series1->y(1), 6.67);
    EXPECT_EQ(form->Series1->label(163), QStringLiteral("05.12.26 09:00"));
    EXPECT_TRUE(std::isnan(form->Series1->y(163)));
    EXPECT_DOUBLE_EQ(form->Series1->y(235), 4);
    // The last day starts at 29 * 8 = 232, so 236 to 239 are its values from 12:00 on. They keep
    // their x places, and the day list shows the same four as -1.00.
    for (int i = 236; i < 240; ++i) {
        EXPECT_TRUE(std::isnan(form->Series1->y(i))) << i;
        EXPECT_EQ(form->Series1->x(i), i);
    }
    EXPECT_EQ(form->Series1->label(239), QStringLiteral("14.12.26 21:00"));
    const QStringList days = form->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days.front(), QStringLiteral("15.11.2026 - 0.67 6.67 5.00 4.33 3.67 5.67 5.00 4.00 "));
    EXPECT_EQ(days.back(), QStringLiteral("14.12.2026 - 3.67 6.67 0.67 4.00 -1.00 -1.00 -1.00 -1.00 "));
    // The download is kept byte for byte as the local copy.
    EXPECT_EQ(kptest::readAll(localCopy()), kptest::readAll(kptest::fixturePath("DGD.txt")));

    press(*form);
    EXPECT_EQ(form->Series1->count(), 240); // replaced, not appended
    EXPECT_EQ(form->Series1->x(0), 0);
    EXPECT_EQ(form->Memo1->toPlainText().split(QLatin1Char('\n')).size(), 30);
}

TEST_F(ViewerWindow, FailedDownloadWithoutACopyEndsWithFileNotFound)
{
    auto form = makeForm();
    press(*form);
    // Two separate channels: the missing file is reported as a failure, while the reason the
    // download failed goes into the notice.
    EXPECT_EQ(failures, QStringList{QStringLiteral("File not found.")});
    EXPECT_TRUE(form->notice().contains(QStringLiteral("could not connect"))) << form->notice().toStdString();
    EXPECT_TRUE(form->notice().contains(QStringLiteral("no earlier copy"))) << form->notice().toStdString();
    EXPECT_EQ(form->Series1->count(), 0);
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_FALSE(QFile::exists(localCopy()));
}

TEST_F(ViewerWindow, FailedDownloadShowsTheEarlierCopyAndSaysFromWhen)
{
    // Written before the form exists, so the failed download finds an earlier copy and no failure
    // is recorded; the notice alone tells of it.
    ASSERT_TRUE(kptest::writeAll(localCopy(), kptest::readAll(kptest::fixturePath("DGD-integer-kp.txt"))));
    auto form = makeForm();
    press(*form);
    EXPECT_TRUE(failures.isEmpty());
    ASSERT_EQ(form->Series1->count(), 240);
    EXPECT_TRUE(std::isnan(form->Series1->y(163))); // "7-1" on 21 June: the fourth value is missing
    EXPECT_DOUBLE_EQ(form->Series1->y(164), 0);
    EXPECT_TRUE(std::isnan(form->Series1->y(239)));
    EXPECT_TRUE(form->notice().contains(QStringLiteral("download failed"))) << form->notice().toStdString();
    EXPECT_TRUE(form->notice().contains(QStringLiteral("Showing the copy"))) << form->notice().toStdString();
}

TEST_F(ViewerWindow, BadDateShowsTheDaysBeforeIt)
{
    QByteArray report = kptest::readAll(kptest::fixturePath("DGD.txt"));
    // November has 30 days, so the third day of the report becomes invalid. The two days before it
    // stay: 2 * 8 = 16 points and 2 lines in the list.
    report.replace("2026 11 17", "2026 11 31");
    ASSERT_TRUE(kptest::writeAll(localCopy(), report));
    auto form = makeForm();
    press(*form);
    EXPECT_EQ(failures, QStringList{QStringLiteral("'31.11.2026' is not a valid date.")});
    EXPECT_EQ(form->Series1->count(), 16);
    EXPECT_EQ(form->Memo1->toPlainText().split(QLatin1Char('\n')).size(), 2);
}

// One locale's run of the pointer test: locale names the case in failure messages, fs goes to the
// form, and panel0 is the text expected in the first panel.
struct PointerCase
{
    const char* locale;
    kp::FormatSettings fs;
    const char* panel0;
};

TEST_F(ViewerWindow, PointerMoveFillsThePanelsAndMovesTheMarkers)
{
    const PointerCase cases[] = {{"english", englishFormat(), "X= 12.35"},
                                 {"german", germanFormat(), "X= 12,35"}};
    for (const PointerCase& c : cases) {
        auto form = makeForm(0, c.fs);
        kp::Axis& bottom = form->ch->bottomAxis();
        // A minimum with four decimals shows the rounding steps: the axis label gives 12.346, the
        // panel 12.35, and the markers stand at the label's 12.346, not at 12.3456.
        bottom.setMinMax(12.3456, 112.3456);
        QApplication::processEvents();
        // The minimum's own pixel is used because its value is known exactly; a pixel inside the
        // plot would depend on the plot's width.
        const QPoint at(bottom.calcPosValue(bottom.minimum()), form->ch->plotRect().center().y());
        movePointer(*form, at);
        EXPECT_TRUE(failures.isEmpty()) << c.locale;
        const QStringList panels = panelTexts(*form->sb);
        EXPECT_EQ(panels[0], QLatin1String(c.panel0)) << c.locale;
        EXPECT_EQ(panels[1], c.fs.decimalSeparator == QLatin1Char(',') ? "Y= 4,00" : "Y= 4.00") << c.locale;
        EXPECT_EQ(form->readoutState().CursorXLabel,
                  c.fs.decimalSeparator == QLatin1Char(',') ? "12,346" : "12.346");
        const double expectedY[] = {0, 3, 4}; // no K-index yet, "Normal", "Critical"
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(form->Series4->x(i), 12.346) << c.locale;
            EXPECT_EQ(form->Series4->y(i), expectedY[i]) << c.locale;
        }
    }
}

TEST_F(ViewerWindow, MarkersStayAtOrPastTheAxisMaximumAndMoveSlightlyLeftOfTheMinimum)
{
    auto form = makeForm();
    kp::Axis& bottom = form->ch->bottomAxis();
    // Starts beyond x = 240, where the reference lines end, so there is no line value to read at
    // the pointer.
    bottom.setMinMax(240.5, 340.5);
    QApplication::processEvents();
    const int row = form->ch->plotRect().center().y();
    movePointer(*form, QPoint(bottom.calcPosValue(bottom.minimum()), row));
    EXPECT_EQ(form->sb->panelText(1), QStringLiteral("Y= 0.00")); // past the reference lines' end
    EXPECT_DOUBLE_EQ(form->Series4->x(0), 240.5);

    movePointer(*form, QPoint(bottom.calcPosValue(bottom.maximum()) + 10, row));
    EXPECT_DOUBLE_EQ(form->Series4->x(0), 240.5); // at or past the maximum: no move
    // The X panel still follows the pointer although the markers stay where they were.
    EXPECT_NE(form->sb->panelText(0), QStringLiteral("X= 240.50"));

    bottom.setMinMax(0, 5);
    QApplication::processEvents();
    const int start = bottom.calcPosValue(0);
    // The chart is at most 544 pixels wide at the design size, so one pixel is at least 5 / 544,
    // about 0.009, and 20 pixels reach beyond -0.18. The steps therefore pass the -0.1 limit and
    // use both branches.
    for (int dx = 1; dx <= 20; ++dx) {
        const double value = bottom.calcPosPoint(start - dx);
        // The expected value is read back from the rounded label, as the limit applies to that
        // number and not to the exact axis value.
        const double xv = kp::readLabelValue(bottom.labelText(value), englishFormat());
        const double before = form->Series4->x(0);
        movePointer(*form, QPoint(start - dx, row));
        if (xv >= -0.1)
            EXPECT_DOUBLE_EQ(form->Series4->x(0), xv) << dx;
        else
            EXPECT_DOUBLE_EQ(form->Series4->x(0), before) << dx;
    }
}

TEST_F(ViewerWindow, GroupSeparatorPastAThousandIsNoFailure)
{
    auto form = makeForm();
    // No load has run, so the series is empty and the added points get x = 0 to 1199, enough for
    // the pointer to reach 1000.
    for (int i = 0; i < 1200; ++i)
        form->Series1->addValue(i % 9, QString(), clLime);
    kp::Axis& bottom = form->ch->bottomAxis();
    bottom.setMinMax(1000, 1100);
    QApplication::processEvents();
    movePointer(*form, QPoint(bottom.calcPosValue(1000), form->ch->plotRect().center().y()));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
    // The label carries the English thousands comma, which has to be read back as 1000 for the
    // panel and markers. Marker 0 then takes the curve's value there, 1000 % 9 = 1.
    EXPECT_EQ(form->readoutState().CursorXLabel, QStringLiteral("1,000"));
    EXPECT_EQ(form->sb->panelText(0), QStringLiteral("X= 1000.00"));
    EXPECT_DOUBLE_EQ(form->Series4->x(0), 1000);
    EXPECT_EQ(form->Series4->y(0), 1000 % 9);
}

TEST_F(ViewerWindow, OverlayIsTheRightTickAndTextsBesideThePointer)
{
    auto form = makeForm();
    const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
    const QPoint at(200, 60);
    // Before the first move there is no overlay.
    const QImage before = form->ch->keptImage();
    int silverBefore = 0;
    for (int x = at.x() + 6; x <= at.x() + 45; ++x)
        silverBefore += before.pixel(x, at.y()) == silver;
    // The tick would fill all 40 columns from +6 to +45. Fewer is accepted, since other parts of
    // the chart may be silver too.
    EXPECT_LT(silverBefore, 40);

    movePointer(*form, at);
    const QImage image = form->ch->keptImage();
    for (int x = at.x() + 6; x <= at.x() + 45; ++x)
        EXPECT_EQ(image.pixel(x, at.y()), silver) << x;
    EXPECT_NE(image.pixel(at.x() + 5, at.y()), silver); // the line's end pixel is not drawn
    EXPECT_NE(image.pixel(at.x() + 46, at.y()), silver);
    // The texts: silver pixels in the row above the pointer, at columns +10 and +60 onwards.
    int textPixels = 0;
    for (int y = at.y() - 13; y < at.y(); ++y)
        for (int x = at.x() + 10; x < at.x() + 40; ++x)
            textPixels += qGray(image.pixel(x, y)) > 100;
    EXPECT_GT(textPixels, 5);

    movePointer(*form, QPoint(1, 60)); // at the left edge: no overlay drawn
    const QImage edge = form->ch->keptImage();
    int silverAtEdge = 0;
    // For a pointer at x = 1 the tick would cover 1 + 6 = 7 to 1 + 45 = 46.
    for (int x = 7; x <= 46; ++x)
        silverAtEdge += edge.pixel(x, 60) == silver;
    EXPECT_LT(silverAtEdge, 40);
}

TEST_F(ViewerWindow, ClickOnAMarkerAndOnTheKIndexCurve)
{
    ASSERT_TRUE(kptest::writeAll(localCopy(), kptest::readAll(kptest::fixturePath("DGD.txt"))));
    auto form = makeForm();
    press(*form);
    ASSERT_EQ(form->Series1->count(), 240);

    // No pointer move has happened yet, so the three markers still lie at (0, 0), and the click
    // reports the first one's yellow.
    QTest::mouseClick(form->ch, Qt::LeftButton, Qt::NoModifier, pixelOf(*form, 0, 0));
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series4"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: clYellow"));

    // Point 1 of the curve is 6.67: away from the reference lines and the markers.
    QTest::mouseClick(form->ch, Qt::RightButton, Qt::NoModifier, pixelOf(*form, 1, form->Series1->y(1)));
    // A press names the series by its object name and the colour with its cl prefix, unlike a
    // pointer move, which shows the legend title and the bare colour name.
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Series1"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: clLime"));
    EXPECT_TRUE(form->sb->panelText(0).isEmpty()); // a press changes only panels 2 and 3
}

TEST_F(ViewerWindow, PointerOnACurveNamesItsTitleAndColour)
{
    ASSERT_TRUE(kptest::writeAll(localCopy(), kptest::readAll(kptest::fixturePath("DGD.txt"))));
    auto form = makeForm();
    press(*form);
    movePointer(*form, pixelOf(*form, 1, form->Series1->y(1)));
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Planetary K-indices"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: Lime"));
    EXPECT_EQ(form->readoutState().HitSeriesTitle, QStringLiteral("Planetary K-indices"));

    // x = 100.5 lies between two points, so the hit has to be found on the segment joining them,
    // not at a point.
    movePointer(*form, pixelOf(*form, 100.5, 4)); // on the "Critical" line
    EXPECT_EQ(form->sb->panelText(2), QStringLiteral("Title: Critical"));
    EXPECT_EQ(form->sb->panelText(3), QStringLiteral("Color: Yellow"));
}

} // namespace
