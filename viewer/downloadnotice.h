// The notice a press leaves above the chart when the download did not simply work: how the report
// came, or why it did not and which copy is shown instead. Pure text, for the window and tests.
#pragma once

#include "platform/formatsettings.h"
#include "viewer/reportdownload.h"

#include <QDateTime>
#include <QString>

namespace kp {

// What the notice says about the local copy.
struct CopyState
{
    QString fileName; // shown as is, e.g. "DGD.txt"
    bool exists = false;
    QDateTime lastModified; // when it exists
};

enum class NoticeStyle {
    None,    // nothing to say: the report came over FTP
    Quiet,   // the report came, by another way than asked
    Failure, // no new report: the copy is shown, if any
};

struct Notice
{
    NoticeStyle style = NoticeStyle::None;
    QString text;
};

Notice downloadNotice(const DownloadOutcome& outcome, const CopyState& copy, const FormatSettings& fs);

// A moment as the window writes it: "dd.mm.yy hh:nn", ":" being the format settings' time separator.
QString noticeTime(const QDateTime& moment, const FormatSettings& fs);

// `text` as a sentence end: a full stop is added unless it ends in one already.
QString withFullStop(const QString& text);

} // namespace kp
