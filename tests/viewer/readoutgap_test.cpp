// The viewer's readout over a gap: where a followed curve has no value under the pointer, its
// marker is hidden (Y is NaN, X set as usual) and the Y panel says "no data"; no text reads "nan".
#include "tests/common/failurerecorder.h"
#include "tests/common/testsupport.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kGapAt = 5;       // the point without a value
constexpr double kBeside = 0.3; // the pointer this far left of a point reads that point

TEST(ViewerReadoutOverAGap, MarkerHiddenPanelSaysNoDataNoTextReadsNan)
{
    QStringList failures;
    const kptest::FailureRecorder recorder(failures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TForm1 form(kptest::viewerSettings(dir.filePath(QStringLiteral("DGD.txt"))));
    for (int i = 0; i < 10; ++i)
        form.Series1->addValue(i == kGapAt ? kNaN : 2, QString(), clLime);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    kp::Axis& bottom = form.ch->bottomAxis();
    bottom.setMinMax(0, 10);
    QApplication::processEvents();
    const int row = form.ch->plotRect().top() + 5;

    struct Case
    {
        const char* name;
        bool criticalGap; // the last followed curve, whose value the Y panel shows, has the gap too
        const char* panel1;
    };
    const Case cases[] = {{"gap in the K-index only", false, "Y= 4.00"},
                          {"gap in the last followed curve too", true, "Y= no data"}};
    for (const Case& c : cases) {
        form.Series3->setY(kGapAt, c.criticalGap ? kNaN : 4);
        QApplication::processEvents();
        kptest::movePointer(form.ch, QPoint(bottom.calcPosValue(kGapAt - kBeside), row));
        EXPECT_TRUE(failures.isEmpty()) << c.name << ": " << failures.join(" | ").toStdString();
        EXPECT_EQ(form.sb->panelText(1), QLatin1String(c.panel1)) << c.name;
        const double x = form.Series4->x(0);
        EXPECT_NEAR(x, kGapAt - kBeside, 0.1) << c.name;
        EXPECT_TRUE(std::isnan(form.Series4->y(0))) << c.name << ": " << form.Series4->y(0);
        EXPECT_EQ(form.Series4->y(1), 3) << c.name; // "Normal" has its value there
        EXPECT_EQ(std::isnan(form.Series4->y(2)), c.criticalGap) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(form.Series4->x(i), x) << c.name << " marker " << i;
        const kp::ReadoutState& state = form.readoutState();
        QStringList texts = {state.CursorXLabel, state.CursorYLabel, state.HitSeriesTitle,
                             state.HitSeriesColor};
        for (int i = 0; i < form.sb->panelCount(); ++i)
            texts << form.sb->panelText(i);
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QLatin1String("nan"), Qt::CaseInsensitive))
                << c.name << ": " << text.toStdString();
    }

    // Beside the gap every marker shows its curve again.
    kptest::movePointer(form.ch, QPoint(bottom.calcPosValue(kGapAt + 1 - kBeside), row));
    EXPECT_EQ(form.Series4->y(0), 2);
    EXPECT_EQ(form.sb->panelText(1), QStringLiteral("Y= 4.00"));
}

} // namespace
