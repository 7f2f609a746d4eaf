// The notice after a press: how the report came, or both reasons and which copy is shown, the
// copy's time in the window's format settings and one full stop after each reason.
#include "app/downloadnotice.h"

#include <gtest/gtest.h>

namespace {

// Ends without a full stop, unlike the next reason, so the cases cover both a stop that must be
// added and one that must not be doubled.
const QString kFtpRefused = QStringLiteral("could not connect to 127.0.0.1:21: Connection refused");
const QString kNoSuchFile =
    QStringLiteral("the server refused \"RETR DGD.txt\": 550 No such file or directory.");
const QString kNotFound = QStringLiteral("the server answered 404 Not Found");

// One row of the table: what the download went through, whether a copy exists, and the style and
// text expected. An outcome lists its attempts in order as a way and its error; an empty error
// marks the attempt that succeeded.
struct NoticeCase
{
    const char* name;
    kp::FetchOutcome outcome;
    bool copyExists;
    kp::NoticeStyle style;
    QString text;
};

// GoogleTest finds this overload by the argument's type and prints the case's name when a test
// fails.
void PrintTo(const NoticeCase& c, std::ostream* out)
{
    *out << c.name;
}

// Built from the strings above, which must stay ahead of it in this file to be initialized first.
// An FTP success expects no text at all, and a success after a failed try is Quiet but still gives
// the reason. The 09-05 in the expected texts is 9:05 written with the separator that the test
// sets.
const NoticeCase kCases[] = {
    {"FtpBroughtIt", {{{"FTP", {}}}}, true, kp::NoticeStyle::None, {}},
    {"HttpsBroughtIt",
     {{{"FTP", kFtpRefused}, {"HTTPS", {}}}},
     true,
     kp::NoticeStyle::Quiet,
     QStringLiteral("Loaded over HTTPS: the FTP download failed: ") + kFtpRefused},
    {"FtpFailedHttpsOffReasonEndsInAFullStop",
     {{{"FTP", kNoSuchFile}}},
     true,
     kp::NoticeStyle::Failure,
     QStringLiteral("The download failed: ") + kNoSuchFile +
         QStringLiteral("\nShowing the copy of DGD.txt from 14.12.26 09-05.")},
    {"BothFailedWithACopy",
     {{{"FTP", kFtpRefused}, {"HTTPS", kNotFound}}},
     true,
     kp::NoticeStyle::Failure,
     QStringLiteral("The download failed: ") + kFtpRefused + QStringLiteral(".\nOver HTTPS it failed too: ") +
         kNotFound + QStringLiteral(".\nShowing the copy of DGD.txt from 14.12.26 09-05.")},
    {"BothFailedWithoutACopy",
     {{{"FTP", kFtpRefused}, {"HTTPS", kNotFound}}},
     false,
     kp::NoticeStyle::Failure,
     QStringLiteral("The download failed: ") + kFtpRefused + QStringLiteral(".\nOver HTTPS it failed too: ") +
         kNotFound + QStringLiteral(".\nThere is no earlier copy of DGD.txt.")},
};

class DownloadNotice : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(DownloadNotice, SaysWhatHappened)
{
    const NoticeCase& c = GetParam();
    kp::FormatSettings fs;
    fs.timeSeparator = QLatin1Char('-'); // not the system's: the window's settings must be used
    // Without a copy the time is an invalid QDateTime, so the notice has no date to show.
    const kp::CopyState copy{QStringLiteral("DGD.txt"), c.copyExists,
                             c.copyExists ? QDateTime(QDate(2026, 12, 14), QTime(9, 5)) : QDateTime()};
    const kp::Notice notice = kp::downloadNotice(c.outcome, copy, fs);
    EXPECT_EQ(notice.style, c.style);
    EXPECT_EQ(notice.text, c.text);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DownloadNotice, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line's notice gives the copy's time in UTC, whatever the file system's time zone.
TEST(DownloadNoticeInUtc, CopyTimeIsWrittenInUtcAndSaysSo)
{
    const kp::FetchOutcome failed{{{"FTP", kFtpRefused}}};
    // Two hours ahead of UTC this reads 01:30 on 15 December, so a notice that skipped the
    // conversion would show the wrong day as well as the wrong hour.
    const QDateTime modified =
        QDateTime(QDate(2026, 12, 14), QTime(23, 30), Qt::UTC).toOffsetFromUtc(2 * 3600);
    const kp::Notice notice = kp::downloadNotice(failed, {QStringLiteral("DGD.txt"), true, modified},
                                                 kp::FormatSettings{}, kp::CopyTime::Utc);
    // Only the end of the text is compared; the wording of the failure is covered by the cases
    // above.
    EXPECT_TRUE(
        notice.text.endsWith(QStringLiteral("\nShowing the copy of DGD.txt from 14.12.26 23:30 UTC.")))
        << notice.text.toStdString();
}

} // namespace
