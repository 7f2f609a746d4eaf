#include "viewer/summaryview.h"

namespace kp {
namespace {

// Warning style of the staleness line: the notice's colours, bold.
constexpr const char* kStaleBackground = "#fff3c4";
constexpr const char* kStaleForeground = "#7a2000";
// The alert line, when no notification service took the alert: white on the notice's red-brown.
constexpr const char* kAlertBackground = "#7a2000";
constexpr const char* kAlertForeground = "#ffffff";
// The next check and the history's line: quieter than the report's own lines.
constexpr const char* kQuietForeground = "#4a5560";

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A line quieter than the report's own (the next check, the history's line); none for no text.
QString quietLine(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<div style=\"color:%1\">%2</div>")
        .arg(QLatin1String(kQuietForeground), escaped(text));
}

// An alert no notification service took; none for no text.
QString alertLine(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<div style=\"background-color:%1; color:%2\"><b>%3</b></div>")
        .arg(QLatin1String(kAlertBackground), QLatin1String(kAlertForeground), escaped(text));
}

} // namespace

QString summaryRichText(const Summary& summary)
{
    QString html;
    if (!summary.issued.isEmpty())
        html += QStringLiteral("<div>%1</div>").arg(escaped(summary.issued));
    if (!summary.latest.isEmpty())
        html += QStringLiteral("<div>%1</div>").arg(escaped(summary.latest));
    if (!summary.level.isEmpty()) {
        html += QStringLiteral("<div>Level: <b style=\"color:%1\">%2</b></div>")
                    .arg(summary.levelColor.name(), escaped(summary.level));
    }
    if (!summary.stale.isEmpty()) {
        html += QStringLiteral("<div style=\"background-color:%1; color:%2\"><b>%3</b></div>")
                    .arg(QLatin1String(kStaleBackground), QLatin1String(kStaleForeground),
                         escaped(summary.stale));
    }
    html += nowRichText(summary);
    if (!summary.forecast.isEmpty()) {
        // In the level's colour from G1 on, plain below.
        html += summary.forecastColor.isValid()
                    ? QStringLiteral("<div><b style=\"color:%1\">%2</b></div>")
                          .arg(summary.forecastColor.name(), escaped(summary.forecast))
                    : QStringLiteral("<div>%1</div>").arg(escaped(summary.forecast));
    }
    for (const QString* alert : {&summary.alert, &summary.nowAlert, &summary.forecastAlert})
        html += alertLine(*alert);
    return html + quietLine(summary.watch) + quietLine(summary.history);
}

QString nowRichText(const Summary& summary)
{
    if (summary.now.isEmpty())
        return QString();
    // The estimate in its level's colour; everything else, text from outside included, escaped.
    const QString lead = QStringLiteral("Now: ");
    const QString rest = summary.now.mid(lead.size());
    if (summary.nowEstimate.isEmpty() || !summary.nowColor.isValid() || !rest.startsWith(summary.nowEstimate))
        return QStringLiteral("<div>%1</div>").arg(escaped(summary.now));
    return QStringLiteral("<div>%1<b style=\"color:%2\">%3</b>%4</div>")
        .arg(escaped(lead), summary.nowColor.name(), escaped(summary.nowEstimate),
             escaped(rest.mid(summary.nowEstimate.size())));
}

QString idleSummaryRichText(const QString& history, const Summary& now)
{
    return QStringLiteral("<div>%1</div>").arg(escaped(idleSummaryText())) + nowRichText(now) +
           alertLine(now.nowAlert) + quietLine(history);
}

} // namespace kp
