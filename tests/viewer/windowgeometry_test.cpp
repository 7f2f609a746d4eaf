// The window's size, place and maximised state from one run to the next: where a kept geometry
// goes among the screens there are, and the window that closes and opens again with the same
// settings file; a kept geometry off every screen gives the first placement (design size, centred).
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"
#include "viewer/windowgeometry.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr QSize kDesignSize(806, 375);

TEST(RestoredGeometry, OnTheScreenThatHoldsItsCentreAndInsideIt)
{
    // Two screens side by side, the right one smaller and lower.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1050), QRect(1920, 200, 1280, 1000)};
    const struct
    {
        const char* what;
        QRect kept;
        std::optional<QRect> placed;
    } cases[] = {
        {"on the first screen", QRect(100, 80, 806, 375), QRect(100, 80, 806, 375)},
        {"on the second screen", QRect(2000, 300, 700, 400), QRect(2000, 300, 700, 400)},
        {"across both, centre on the second", QRect(1800, 300, 700, 400), QRect(1920, 300, 700, 400)},
        {"sticking out below", QRect(100, 800, 806, 375), QRect(100, 675, 806, 375)},
        {"larger than its screen", QRect(1930, 210, 2000, 1100), QRect(1920, 200, 1280, 1000)},
        {"above the second screen, beside the first", QRect(2500, 0, 400, 100), std::nullopt},
        {"on a screen unplugged since", QRect(-1500, 100, 806, 375), std::nullopt},
        {"far away", QRect(50000, 50000, 806, 375), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kp::restoredGeometry({c.kept, false}, screens), c.placed) << c.what;
    EXPECT_EQ(kp::restoredGeometry({QRect(10, 10, 806, 375), false}, {}), std::nullopt) << "no screen";
}

class KeptWindowGeometry : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    ViewerSettings settings() const
    {
        return kptest::viewerSettings(dir_.filePath(QStringLiteral("DGD.txt")));
    }
    kp::SettingsFile settingsFile() const { return kp::SettingsFile(settings().settingsFile); }

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The first placement: the design size, centred as a window with no kept geometry is (the
    // offscreen screen is narrower than the design, and the platform keeps the frame on it).
    static void expectFirstPlacement(const TForm1& form)
    {
        QTemporaryDir fresh;
        ASSERT_TRUE(fresh.isValid());
        const auto first =
            kptest::shownForm(kptest::viewerSettings(fresh.filePath(QStringLiteral("DGD.txt"))));
        EXPECT_EQ(first->size(), kDesignSize);
        EXPECT_LE(std::abs(first->frameGeometry().center().x() - first->screen()->geometry().center().x()),
                  3);
        EXPECT_EQ(first->frameGeometry().center().y(), first->screen()->geometry().center().y());
        EXPECT_EQ(form.geometry(), first->geometry());
        EXPECT_FALSE(form.isMaximized());
    }

private:
    QTemporaryDir dir_;
};

TEST_F(KeptWindowGeometry, FirstStartClosedMovedAndOpenedAgain)
{
    {
        auto form = kptest::shownForm(settings());
        expectFirstPlacement(*form);
        EXPECT_EQ(settingsFile().windowGeometry(), std::nullopt);
        form->setGeometry(QRect(available().topLeft() + QPoint(30, 40), QSize(720, 420)));
        QApplication::processEvents();
        form->close();
    }
    const kp::WindowGeometry moved{QRect(available().topLeft() + QPoint(30, 40), QSize(720, 420)), false};
    EXPECT_EQ(settingsFile().windowGeometry(), moved);

    auto again = kptest::shownForm(settings());
    EXPECT_EQ(again->geometry(), moved.normal);
    EXPECT_FALSE(again->isMaximized());
}

TEST_F(KeptWindowGeometry, MaximisedComesBackMaximisedWithItsNormalGeometry)
{
    const QRect normal(available().topLeft() + QPoint(20, 30), QSize(720, 420));
    ASSERT_TRUE(settingsFile().setWindowGeometry({normal, true}));
    {
        auto form = kptest::shownForm(settings());
        EXPECT_TRUE(form->isMaximized());
        EXPECT_EQ(form->normalGeometry(), normal);
        form->close();
    }
    EXPECT_EQ(settingsFile().windowGeometry(), (kp::WindowGeometry{normal, true}));
}

TEST_F(KeptWindowGeometry, OffEveryScreenOrDamagedGivesTheFirstPlacement)
{
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    ASSERT_TRUE(
        settingsFile().setWindowGeometry({QRect(screens.right() + 500, screens.top() + 10, 700, 400), true}));
    auto form = kptest::shownForm(settings());
    expectFirstPlacement(*form);
    form.reset();

    QFile file(settings().settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[window]\ngeometry=here and there\n");
    file.close();
    form = kptest::shownForm(settings());
    expectFirstPlacement(*form);
}

} // namespace
