/*
 * Checks how a failure reaches the user: the full stop put after its message, the guard that
 * catches what an action throws, and the box that shows it. The guard test swaps in a function
 * that records messages and then puts the previous box back; the last test looks at a real
 * QMessageBox.
 */
#include "platform/application.h"
#include "platform/failure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// The last character's code decides: '5' (0x35) lies above '.' (0x2E) and gets a stop, ')' (0x29)
// lies below and does not. Empty text stays empty.
TEST(FailureBox, FullStopAppendedWhenTheLastCharacterSortsAfterIt)
{
    EXPECT_EQ(kp::failureBoxText("File not found"), QStringLiteral("File not found."));
    EXPECT_EQ(kp::failureBoxText("'30.02.2023' is not a valid date"),
              QStringLiteral("'30.02.2023' is not a valid date."));
    EXPECT_EQ(kp::failureBoxText("ends with a stop."), QStringLiteral("ends with a stop."));
    EXPECT_EQ(kp::failureBoxText("bracket)"), QStringLiteral("bracket)")); // ')' sorts before '.'
    EXPECT_EQ(kp::failureBoxText("I/O error 5"), QStringLiteral("I/O error 5."));
    EXPECT_EQ(kp::failureBoxText(""), QString());
}

TEST(FailureBox, GuardHandsEveryFailureToTheBox)
{
    QStringList shown;
    QString caption;
    const kp::FailureBox previous = kp::setFailureBox([&](const QString& c, const QString& message) {
        caption = c;
        shown << message;
    });
    kp::guarded([] { throw kp::ConvertError(QStringLiteral("'x' is not a valid date")); });
    kp::guarded([] { throw std::runtime_error("boom"); });
    kp::guarded([] { throw std::bad_alloc(); });
    kp::guarded([] { throw 42; }); // not an exception class: still caught, with a general message
    kp::guarded([] {});
    // The recording function refers to this test's locals, so it must be gone before they are.
    kp::setFailureBox(previous);
    EXPECT_EQ(shown, (QStringList{"'x' is not a valid date.", "boom.", "Out of memory.", "Unknown error."}));
    EXPECT_EQ(caption, QStringLiteral("platform_tests")); // the program file's name up to its first dot
}

// A failure that names words from outside (a date field of a downloaded report): the box shows
// them as plain text, markup as written and control characters escaped.
TEST(FailureBox, ShowsWordsFromOutsideAsPlainText)
{
    constexpr int kLookEveryMs = 10;
    constexpr int kGiveUpAfterMs = 10000;
    // Starts as a value the check below rejects, so PlainText can only have come from the box.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    bool seen = false;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    // guarded does not return while the modal box is open, so a timer running in the box's event
    // loop reads it and then accepts it, which lets guarded return.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            seen = true;
            format = box->textFormat();
            text = box->text();
            box->accept();
        } else if (waited.elapsed() > kGiveUpAfterMs) {
            look.stop();
        }
    });
    look.start(kLookEveryMs);
    kp::guarded(
        [] { throw kp::ConvertError(QStringLiteral("'<b>1</b>\x1b[2J.12.2026' is not a valid date")); });
    look.stop();
    ASSERT_TRUE(seen) << "no box was shown";
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(text, QStringLiteral("'<b>1</b>\\x1b[2J.12.2026' is not a valid date."));
}

} // namespace
