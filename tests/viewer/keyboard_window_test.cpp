// The viewer's chart for the keyboard and for assistive technology: the keyboard cursor walks the
// K-index curve and fills the status bar, the markers and the overlay's texts exactly as a mouse
// move at the value's pixel does; each move gives the chart a spoken readout and tells of it; the
// chart's description says the latest value, its level and the range shown; the summary, the
// notices and the day list have names; keys typed in the day list stay text.
#include "platform/numbers.h"
#include "tests/common/accessibilityspy.h"
#include "tests/common/failurerecorder.h"
#include "tests/common/testsupport.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What a readout move leaves: the panels, the markers, the overlay's texts.
struct Readout
{
    QStringList panels;
    std::vector<double> markers; // x, y of each marker (NaN as -1: a gap)
    QStringList state;

    bool operator==(const Readout&) const = default;
};

Readout readoutOf(const TForm1& form)
{
    Readout r;
    for (int i = 0; i < form.sb->panelCount(); ++i)
        r.panels << form.sb->panelText(i);
    for (int i = 0; i < form.Series4->count(); ++i) {
        r.markers.push_back(form.Series4->x(i));
        r.markers.push_back(std::isnan(form.Series4->y(i)) ? -1 : form.Series4->y(i));
    }
    const kp::ReadoutState& s = form.readoutState();
    r.state << QString::number(s.MouseX) << QString::number(s.MouseY) << s.CursorXLabel << s.CursorYLabel
            << s.HitSeriesTitle << s.HitSeriesColor;
    return r;
}

class ViewerKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QString copy = dir_.filePath(QStringLiteral("DGD.txt"));
        // The sample with gaps (point 163 and the last two); the download fails, the copy is shown.
        ASSERT_TRUE(kptest::writeAll(copy, kptest::readAll(kptest::fixturePath("DGD-integer-kp.txt"))));
        form = kptest::shownForm(kptest::viewerSettings(copy));
        ASSERT_TRUE(kptest::pressAndWait(*form));
        ASSERT_EQ(form->Series1->count(), 240);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QStringList failures;
    std::unique_ptr<TForm1> form;

private:
    kptest::FailureRecorder recorder_{failures};
    QTemporaryDir dir_;
};

TEST_F(ViewerKeyboard, KeysMoveTheReadoutAsTheMouseAtTheValuesPixelAndTellTheChartsValue)
{
    QTest::mouseClick(form->ch, Qt::LeftButton, Qt::NoModifier, form->ch->plotRect().center());
    ASSERT_TRUE(form->ch->hasFocus()) << "a click gives the chart the focus";
    kptest::AccessibilitySpy spy;
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(form->ch);
    ASSERT_NE(chart, nullptr);

    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int index; // the K-index point the cursor stands on
    };
    const Case cases[] = {
        {"End: the last value (238 and 239 are gaps)", Qt::Key_End, Qt::NoModifier, 237},
        {"Left", Qt::Key_Left, Qt::NoModifier, 236},
        {"Shift+Left: a day back", Qt::Key_Left, Qt::ShiftModifier, 228},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, 1},
        {"Shift+Right: a day on", Qt::Key_Right, Qt::ShiftModifier, 9},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, 17},
    };
    for (const Case& c : cases) {
        spy.clear();
        QTest::keyClick(form->ch, c.key, c.modifiers);
        QApplication::processEvents();
        ASSERT_EQ(form->chKeys->index(), c.index) << c.name;
        const Readout byKey = readoutOf(*form);
        const QString value = chart->text(QAccessible::Value);
        const QString label = form->Series1->label(c.index);
        EXPECT_EQ(value, QStringLiteral("Kp %1 at %2 UTC")
                             .arg(kp::formatFixed(form->Series1->y(c.index), kptest::englishFormat()), label))
            << c.name << ": " << value.toStdString();
        EXPECT_DOUBLE_EQ(chart->valueInterface()->currentValue().toDouble(), form->Series1->y(c.index)) << c.name;
        const auto told = spy.of(form->ch, QAccessible::ValueChanged);
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(told[0].value.toDouble(), form->Series1->y(c.index)) << c.name;

        kptest::movePointer(form->ch, form->chKeys->pixelOf(c.index));
        EXPECT_EQ(readoutOf(*form), byKey) << c.name << ": the mouse at the same pixel: "
                                           << readoutOf(*form).panels.join(" | ").toStdString() << " vs "
                                           << byKey.panels.join(" | ").toStdString();
        EXPECT_EQ(chart->text(QAccessible::Value), value) << c.name;
        // Marker 0 stands at the pixel's X, which reads the value: at its X or less than a step before.
        EXPECT_LE(form->Series4->x(0), form->Series1->x(c.index)) << c.name;
        EXPECT_GT(form->Series4->x(0), form->Series1->x(c.index) - 1) << c.name;
        EXPECT_EQ(form->Series4->y(0), form->Series1->y(c.index)) << c.name;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

TEST_F(ViewerKeyboard, NamesTheChartsPartsAndDescribesTheLatestValueAndTheRangeShown)
{
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(form->ch);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_EQ(chart->text(QAccessible::Name),
              QStringLiteral("График геомагнитной активности за последние 30 дней, Planetary K-indices"));
    const QString description = chart->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QLatin1String("Latest Kp "))) << description.toStdString();
    const QString latest = description.section(QStringLiteral(", "), 0, 0);
    EXPECT_TRUE(form->summaryText().contains(latest)) << latest.toStdString();
    EXPECT_TRUE(description.endsWith(QStringLiteral("Shown: %1 to %2.")
                                         .arg(form->Series1->label(0), form->Series1->label(239))))
        << description.toStdString();

    struct Named
    {
        QWidget* widget;
        const char* name;
    };
    const Named named[] = {{form->findChild<QLabel*>(QStringLiteral("summary")), "Summary"},
                           {form->findChild<QLabel*>(QStringLiteral("notice")), "Notice"},
                           {form->findChild<QLabel*>(QStringLiteral("forecastNotice")), "Forecast notice"},
                           {form->Memo1, "Day list"}};
    for (const Named& n : named) {
        ASSERT_NE(n.widget, nullptr) << n.name;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(n.widget);
        ASSERT_NE(iface, nullptr) << n.name;
        EXPECT_EQ(iface->text(QAccessible::Name), QLatin1String(n.name));
    }
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form->Memo1)->state().editable);
}

TEST_F(ViewerKeyboard, TabReachesTheChartAndKeysInTheDayListStayText)
{
    // Tab goes from the controls above the day list to the chart, and on to the button (the day
    // list after the button takes a Tab as text).
    form->settingsButton->setFocus();
    for (int i = 0; i < 10 && !form->ch->hasFocus() && !form->Memo1->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->ch->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClick(form->ch, Qt::Key_Tab);
    EXPECT_TRUE(form->Button1->hasFocus());

    const QStringList panelsBefore = readoutOf(*form).panels;
    form->Memo1->setPlainText(QString());
    form->Memo1->setFocus();
    QTest::keyClicks(form->Memo1, QStringLiteral("ab"));
    QTest::keyClick(form->Memo1, Qt::Key_Home);
    QTest::keyClicks(form->Memo1, QStringLiteral("c"));
    QTest::keyClick(form->Memo1, Qt::Key_End);
    QTest::keyClick(form->Memo1, Qt::Key_Left);
    QTest::keyClicks(form->Memo1, QStringLiteral("d"));
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("cadb"));
    EXPECT_EQ(form->chKeys->index(), -1) << "the cursor did not move";
    EXPECT_EQ(readoutOf(*form).panels, panelsBefore);
}

} // namespace
