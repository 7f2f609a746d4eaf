// "Load the record since 1932" in the window, against a real HTTPS server on loopback (python's
// http.server in an SSL context, certificates made at test time) serving a made-up record of
// 20,000 intervals: the progress dialog, the import's end, the record's values under "All" with
// GFZ's credit; and a cancel while the server holds the transfer half sent, after which the store
// is as before and the window goes on answering.
#include "app/historyrange.h"
#include "app/shownhistory.h"
#include "report/record.h"
#include "testing/recordmaker.h"
#include "tests/app/recordserversuite.h"
#include "tests/common/failurerecorder.h"
#include "tests/store/storetestsupport.h"
#include "tests/viewer/historywindowsupport.h"
#include "viewer/importdialog.h"
#include "viewer/rangechoice.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using kp::HistoryRange;
using kptest::StoredRun;

const QString kCredit = QString::fromUtf8(kp::kRecordCredit);
const QString kCancelled = QStringLiteral("The import of the Kp record was cancelled; the history is as it was.");

class RecordWindow : public kptest::RecordServerSuite
{
protected:
    void SetUp() override
    {
        RecordServerSuite::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // The window's settings with the record at `path` on the loopback server. The stall limit is
    // longer than the server's hold, so only a cancel ends a held transfer early.
    ViewerSettings settings(const char* path) const
    {
        ViewerSettings s = folder.settings();
        s.historySource.https.url = server_->url(QString::fromLatin1(path));
        s.historySource.https.extraCaCertificates = server_->certificates().ca();
        s.historySource.https.connect = 10s;
        s.historySource.https.stall = 120s;
        return s;
    }

    static kp::ImportDialog* importDialog(TForm1& form) { return form.findChild<kp::ImportDialog*>(); }

    // A range key, as the user presses it in the window: the window active again after the
    // dialog took the focus, the key, the read behind it.
    static void pressRangeKey(TForm1& form, Qt::Key key)
    {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, key, Qt::ControlModifier);
        ASSERT_TRUE(kptest::waitForHistory(form));
    }

    kptest::HistoryFolder folder;
    QStringList failures;

private:
    kptest::FailureRecorder recorder_{failures};
};

// The first interval of the made-up record that has a value (it opens with a run of gaps).
qsizetype firstKnownInterval()
{
    qsizetype i = 0;
    while (std::isnan(kptest::madeUpValue(RecordWindow::kShape, i)))
        ++i;
    return i;
}

// The button opens the progress dialog, the import runs to its end, and "All" then shows the
// record's values, gaps and all, with GFZ's credit in the summary line.
TEST_F(RecordWindow, ImportThenAllShowsTheRecordWithItsCredit)
{
    auto form = kptest::shownForm(settings("/record"));
    ASSERT_TRUE(kptest::waitForHistory(*form));
    ASSERT_TRUE(form->recordButton->isEnabled());
    QSignalSpy ended(form.get(), &TForm1::recordImportEnded);

    QTest::mouseClick(form->recordButton, Qt::LeftButton);
    QPointer<kp::ImportDialog> dialog = importDialog(*form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load the record since 1932"));
    EXPECT_TRUE(form->isImportingRecord());
    EXPECT_FALSE(form->recordButton->isEnabled()) << "a second import could start beside the first";

    ASSERT_TRUE(ended.wait(kptest::kHistoryWaitMs)) << server_->log().toStdString();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended.at(0).at(0).toBool()) << form->notice().toStdString();
    QApplication::processEvents();
    QTest::qWait(0);
    EXPECT_TRUE(dialog.isNull()) << "the dialog stayed after the import";
    EXPECT_FALSE(form->isImportingRecord());
    EXPECT_TRUE(form->recordButton->isEnabled());
    EXPECT_TRUE(form->notice().contains(QStringLiteral("Imported the Kp record since 1932: 20000 intervals")))
        << form->notice().toStdString();
    EXPECT_TRUE(form->notice().contains(QStringLiteral("Choose \"All\" (Ctrl+3) to see it.")))
        << form->notice().toStdString();
    EXPECT_EQ(form->range(), HistoryRange::Report) << "the import changed the range";
    EXPECT_FALSE(form->summaryText().contains(kCredit)) << form->summaryText().toStdString();

    pressRangeKey(*form, Qt::Key_3);
    ASSERT_EQ(form->range(), HistoryRange::All);
    // From the first value to the last, every interval a column.
    const qsizetype first = firstKnownInterval();
    ASSERT_EQ(form->Series1->count(), kShape.intervals - first);
    int mismatched = 0;
    for (int i = 0; i < form->Series1->count(); ++i) {
        const double expected = kptest::madeUpValue(kShape, first + i);
        const double shown = form->Series1->y(i);
        if (!(shown == expected || (std::isnan(shown) && std::isnan(expected)))) {
            if (++mismatched <= 3)
                ADD_FAILURE() << "column " << i << ": " << shown << " instead of " << expected;
        }
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_EQ(form->Series1->label(0),
              kp::historyLabel(kptest::recordMoment(kShape, first), kptest::englishFormat()));
    EXPECT_TRUE(form->summaryText().contains(kCredit)) << form->summaryText().toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

// Cancel while the server holds the transfer half sent: the import ends as cancelled, the store
// holds what it held before, row for row, and the window answers throughout (a range chosen and
// read while the transfer is held, and again after the cancel).
TEST_F(RecordWindow, CancelWhileTheTransferIsHeldLeavesTheStoreAsBefore)
{
    const StoredRun january{QDate(2026, 1, 1), 31 * 8, "5.00", kp::HistorySource::Report};
    ASSERT_TRUE(kptest::storeRuns(folder.storePath(), {january}));
    const QStringList before = kptest::storedRows(folder.storePath());
    ASSERT_EQ(before.size(), january.count);

    auto form = kptest::shownForm(settings("/record-stall"));
    ASSERT_TRUE(kptest::waitForHistory(*form));
    QSignalSpy ended(form.get(), &TForm1::recordImportEnded);
    form->recordButton->click();
    QPointer<kp::ImportDialog> dialog = importDialog(*form);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());

    // The server sends half the record, then holds: the dialog shows the download at half.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog && dialog->maximum() == 100 && dialog->value() >= 49; },
                                kptest::kHistoryWaitMs))
        << (dialog ? dialog->labelText().toStdString() : std::string("the dialog went")) << "\n"
        << server_->log().toStdString();
    EXPECT_TRUE(dialog->labelText().startsWith(QStringLiteral("Downloading the Kp record: "))) << dialog->labelText().toStdString();
    EXPECT_EQ(ended.count(), 0);

    // The window answers while the transfer is held: a range chosen in its combo box (the dialog
    // is the active window), the read behind it.
    QTest::keyClick(form->rangeChoice, Qt::Key_Down);
    ASSERT_TRUE(kptest::waitForHistory(*form));
    EXPECT_EQ(form->range(), HistoryRange::Year);
    EXPECT_TRUE(form->isImportingRecord());

    // Cancel, as the user does: the dialog's button.
    QAbstractButton* cancel = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("Cancel"))
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(kptest::kHistoryWaitMs));
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    EXPECT_TRUE(form->notice().split(QLatin1Char('\n')).contains(kCancelled)) << form->notice().toStdString();
    QApplication::processEvents();
    QTest::qWait(0);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(form->isImportingRecord());
    EXPECT_TRUE(form->recordButton->isEnabled());

    EXPECT_EQ(kptest::storedRows(folder.storePath()), before);
    // And the window goes on: "All" reads the store, holding January's values alone.
    pressRangeKey(*form, Qt::Key_3);
    EXPECT_EQ(form->range(), HistoryRange::All);
    EXPECT_EQ(form->Series1->count(), january.count);
    EXPECT_FALSE(form->summaryText().contains(kCredit)) << form->summaryText().toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(" | ").toStdString();
}

} // namespace
