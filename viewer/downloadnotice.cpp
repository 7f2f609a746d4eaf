/*
 * Words a download's outcome as a notice: none for plain FTP success, a quiet one when HTTPS stood
 * in, and otherwise a failure text with each reason and the state of the local copy.
 */
#include "viewer/downloadnotice.h"

namespace kp {

QString noticeTime(const QDateTime& moment, const FormatSettings& fs)
{
    // The separator is joined outside the patterns, so it is never read as a format letter: 5
    // March 2024, 7:09 with ":" gives "05.03.24 07:09".
    return moment.toString(QStringLiteral("dd.MM.yy hh")) + fs.timeSeparator +
           moment.toString(QStringLiteral("mm"));
}

QString withFullStop(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

Notice downloadNotice(const DownloadOutcome& outcome, const CopyState& copy, const FormatSettings& fs)
{
    if (outcome.ok && !outcome.overHttps)
        return {};
    if (outcome.ok)
        return {NoticeStyle::Quiet,
                QStringLiteral("Loaded over HTTPS: the FTP download failed: %1").arg(outcome.ftpReason)};

    QString text = QStringLiteral("The download failed: %1").arg(withFullStop(outcome.ftpReason));
    if (!outcome.httpsReason.isEmpty())
        text += QStringLiteral("\nOver HTTPS it failed too: %1").arg(withFullStop(outcome.httpsReason));
    text += QLatin1Char('\n');
    // The two-argument arg() fills both places in one pass, so a "%2" inside the file name stays
    // as it is.
    text += copy.exists ? QStringLiteral("Showing the copy of %1 from %2.")
                              .arg(copy.fileName, noticeTime(copy.lastModified, fs))
                        : QStringLiteral("There is no earlier copy of %1.").arg(copy.fileName);
    return {NoticeStyle::Failure, text};
}

} // namespace kp
