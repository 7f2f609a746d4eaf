/*
 * Words the result of a download from its list of attempts: no notice, one quiet line, or a
 * failure text of several lines. Only copyState asks the file system; downloadNotice works from
 * the values passed to it.
 */
#include "app/downloadnotice.h"

#include "report/momenttext.h"

#include <QFileInfo>

namespace kp {

CopyState copyState(const QString& path)
{
    const QFileInfo copy(path);
    return {copy.fileName(), copy.exists(), copy.exists() ? copy.lastModified() : QDateTime()};
}

QString withFullStop(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

Notice downloadNotice(const FetchOutcome& outcome, const CopyState& copy, const FormatSettings& fs,
                      CopyTime copyTime)
{
    const std::vector<FetchAttempt>& attempts = outcome.attempts;
    if (outcome.ok() && attempts.size() == 1)
        return {};
    // The last attempt is the one that worked and the first gives the reason shown; with three
    // attempts the middle one goes unmentioned. An outcome that is ok must hold at least one
    // attempt here.
    if (outcome.ok()) {
        const FetchAttempt& first = attempts.front();
        return {NoticeStyle::Quiet, QStringLiteral("Loaded over %1: the %2 download failed: %3")
                                        .arg(attempts.back().way, first.way, first.reason)};
    }

    QString text = QStringLiteral("The download failed");
    if (!attempts.empty())
        text += QStringLiteral(": ") + withFullStop(attempts.front().reason);
    else
        text += QLatin1Char('.');
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        // Both texts go in with one arg() call, so a "%1" within a reason stays as it is.
        text += QStringLiteral("\nOver %1 it failed too: %2").arg(attempts[i].way, withFullStop(attempts[i].reason));
    }
    text += QLatin1Char('\n');
    // Called only when the copy exists, as lastModified is an invalid time otherwise.
    const auto copyMoment = [&] {
        return copyTime == CopyTime::Utc ? utcMomentText(copy.lastModified, fs)
                                         : momentText(copy.lastModified, fs);
    };
    text += copy.exists ? QStringLiteral("Showing the copy of %1 from %2.").arg(copy.fileName, copyMoment())
                        : QStringLiteral("There is no earlier copy of %1.").arg(copy.fileName);
    return {NoticeStyle::Failure, text};
}

} // namespace kp
