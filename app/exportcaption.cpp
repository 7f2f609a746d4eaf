/*
 * Builds an image's caption in two steps: captionFacts reduces the model to plain facts, and
 * exportCaption turns those into texts without seeing the model. For the report's view the time
 * span comes from scanning the points, for the history from column indexes.
 */
#include "app/exportcaption.h"

#include "report/momenttext.h"
#include "report/record.h"

#include <algorithm>
#include <cmath>

namespace kp {
namespace {

const QString kTitleJoint = QStringLiteral(" · ");
const QString kRangeDash = QStringLiteral(" – ");
const QString kZone = QStringLiteral("UTC");
const QString kReportSource = QStringLiteral("NOAA SWPC daily geomagnetic data report");
const QString kIssuedSource = QStringLiteral("NOAA SWPC report issued %1");
const QString kHistorySource = QStringLiteral("NOAA SWPC daily reports kept in the history");

QString utcText(qint64 moment, const FormatSettings& fs)
{
    // Four-digit years: an image outlives the decade it was made in.
    return momentText(QDateTime::fromSecsSinceEpoch(moment, Qt::UTC), fs, YearDigits::Four);
}

// The moments of the points whose X lies in [xFrom, xTo].
template <class Points> void takeMoments(CaptionFacts& facts, const Points& points, double xFrom, double xTo)
{
    // The first point that passes sets both ends and later ones only widen them, so several point
    // lists can be taken one after another into the same facts.
    for (const KIndexPoint& point : points) {
        if (point.x < xFrom || point.x > xTo || !point.moment.isValid())
            continue;
        const qint64 moment = point.moment.toSecsSinceEpoch();
        if (!facts.from || moment < *facts.from)
            facts.from = moment;
        if (!facts.to || moment > *facts.to)
            facts.to = moment;
    }
}

} // namespace

ExportCaption exportCaption(const CaptionFacts& facts, const FormatSettings& fs)
{
    ExportCaption caption;
    caption.title = facts.title.join(kTitleJoint);
    if (facts.from && facts.to)
        caption.range = utcText(*facts.from, fs) + kRangeDash + utcText(*facts.to, fs);
    // The order of these tests matters: captionFacts sets recordShown only together with history,
    // so testing history first would hide the record's credit.
    if (facts.recordShown)
        caption.source = QString::fromUtf8(kRecordCredit);
    else if (facts.history)
        caption.source = kHistorySource;
    else if (facts.issued)
        caption.source = kIssuedSource.arg(utcText(facts.issued->toSecsSinceEpoch(), fs) + QLatin1Char(' ') + kZone);
    else
        caption.source = kReportSource;
    caption.zone = kZone;
    return caption;
}

CaptionFacts captionFacts(const ViewerModel& model, const QStringList& title, double xFrom, double xTo)
{
    CaptionFacts facts;
    facts.title = title;
    if (model.drawn == HistoryRange::Report) {
        // The forecast's points are taken after the report's, so the range can run past the last
        // measured interval.
        facts.issued = shownIssue(model);
        takeMoments(facts, reportPoints(model), xFrom, xTo);
        takeMoments(facts, forecastPoints(model), xFrom, xTo);
        return facts;
    }
    facts.history = true;
    // Without a drawn history the facts keep history set and no moments: the caption names the
    // history as source and its range stays empty.
    const ShownHistory* shown = drawnHistory(model);
    if (!shown)
        return facts;
    facts.recordShown = shown->recordShown;
    // Column k has X = k.
    const double last = double(shown->columns.size()) - 1;
    // Rounds inward to whole columns within the view: with 10 columns, 2.3 to 7.8 gives columns 3
    // to 7. A view from 3.2 to 3.8 gives first 4 and end 3, so it holds no column and the range
    // stays empty.
    const double first = std::max(0.0, std::ceil(xFrom));
    const double end = std::min(last, std::floor(xTo));
    if (first <= end) {
        facts.from = shown->columns.moments[std::size_t(first)];
        facts.to = shown->columns.moments[std::size_t(end)];
    }
    return facts;
}

} // namespace kp
