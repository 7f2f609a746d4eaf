// A press of the load button when the download fails and the earlier copy of the report is
// damaged: the window shows the days it could read and the reader's failure text, or the report,
// and comes back from the press; no damage stalls the day list or the failure box.
#include "platform/application.h"
#include "tests/common/failurerecorder.h"
#include "tests/common/reportlines.h"
#include "tests/common/testsupport.h"
#include "tests/viewer/viewertestsupport.h"
#include "viewer/form1.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;
constexpr int kMillion = 1000 * 1000;
// Nothing the window shows from a damaged report is longer than these.
constexpr qsizetype kMaxDayLineLength = 1000;
constexpr qsizetype kMaxFailureLength = 300;
// The sample report's days and points.
constexpr int kSampleDays = 30;
constexpr int kSamplePoints = 8 * kSampleDays;

QByteArray sampleReport()
{
    return kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
}

using kptest::dataLine;
using kptest::kMarkerLine;

struct DamagedCopy
{
    const char* name;
    QByteArray report;
    int points;        // points on the K-index curve after the press
    bool failure;      // whether the press ends with the reader's date failure
    const char* first; // the start of the first day line, or nullptr when there is none
};

void PrintTo(const DamagedCopy& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<DamagedCopy> damagedCopies()
{
    const QByteArray megabyteWord(kMegabyte, 'x');
    QByteArray comments;
    for (int i = 0; i < kMillion; ++i)
        comments += "#\r\n";
    return {
        {"MegabyteValueWord",
         kMarkerLine + "\r\n" + dataLine("2026 03 01", "1 2 " + megabyteWord + " 4 5 6 7 8") + "\r\n", 8,
         false, "01.03.2026 - 1 2 xxxxxxxx"},
        {"MegabyteDateWordAfterTheDays", sampleReport() + megabyteWord + "\r\n", kSamplePoints, true,
         "15.11.2026 - 0.67 6.67"},
        {"ZeroFilledAfterTheDays", sampleReport() + QByteArray(kMegabyte, '\0'), kSamplePoints, true,
         "15.11.2026 - 0.67 6.67"},
        {"CarriageReturnsOnly", sampleReport().replace("\r\n", "\r"), 0, false, nullptr},
        {"AMillionLinesBeforeTheReport", comments + sampleReport(), kSamplePoints, false,
         "15.11.2026 - 0.67 6.67"},
        // Five whole days, and the day cut among its station fields, with its values as gaps.
        {"CutInTheMiddleOfADay", sampleReport().left(sampleReport().indexOf("2026 11 20") + 30), 48, false,
         "15.11.2026 - 0.67 6.67"},
    };
}

class DamagedCopyWindow : public ::testing::TestWithParam<DamagedCopy>
{
protected:
    void SetUp() override { ASSERT_TRUE(workDir_.isValid()); }

    QString localCopy() const { return workDir_.filePath(QStringLiteral("DGD.txt")); }

    std::unique_ptr<TForm1> makeForm()
    {
        // No server: the download fails at once.
        auto form = std::make_unique<TForm1>(kptest::viewerSettings(localCopy()));
        form->show();
        return form;
    }

    static void press(TForm1& form) { ASSERT_TRUE(kptest::pressAndWait(form)); }

    QStringList failures_;

private:
    kptest::FailureRecorder recorder_{failures_};
    QTemporaryDir workDir_;
};

TEST_P(DamagedCopyWindow, ShowsWhatCouldBeReadAndTheReadersFailure)
{
    const DamagedCopy& c = GetParam();
    ASSERT_TRUE(kptest::writeAll(localCopy(), c.report));
    auto form = makeForm();
    press(*form);

    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_EQ(form->Series1->count(), c.points);
    if (c.failure) {
        ASSERT_EQ(failures_.size(), 1);
        EXPECT_TRUE(failures_[0].startsWith(QLatin1Char('\''))) << failures_[0].left(100).toStdString();
        EXPECT_TRUE(failures_[0].endsWith(QStringLiteral("' is not a valid date.")))
            << failures_[0].right(100).toStdString();
        EXPECT_LE(failures_[0].size(), kMaxFailureLength);
    } else {
        EXPECT_EQ(failures_.size(), 0) << failures_.join(" | ").left(200).toStdString();
    }
    const QString days = form->Memo1->toPlainText();
    const QStringList lines = days.isEmpty() ? QStringList() : days.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size() * 8, c.points);
    for (const QString& line : lines) {
        ASSERT_LE(line.size(), kMaxDayLineLength);
    }
    if (c.first) {
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.front().startsWith(QLatin1String(c.first)))
            << lines.front().left(100).toStdString();
    }
    // The copy is only read, never changed.
    EXPECT_EQ(kptest::readAll(localCopy()), c.report);
}

INSTANTIATE_TEST_SUITE_P(Copies, DamagedCopyWindow, ::testing::ValuesIn(damagedCopies()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
