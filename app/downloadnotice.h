// The notice a download leaves above the day list when it did not simply work: how the file came,
// or why it did not and which copy is shown instead. Pure text, for the window, the command line
// and tests.
#pragma once

#include "fetch/fetchchain.h"
#include "platform/formatsettings.h"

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

// The copy's state as the file system has it.
CopyState copyState(const QString& path);

enum class NoticeStyle {
    None,    // nothing to say: the first way brought the file
    Quiet,   // the file came, by another way than the first
    Failure, // no new file: the copy is shown, if any
};

struct Notice
{
    NoticeStyle style = NoticeStyle::None;
    QString text;
};

// How the notice writes the copy's time: as the file system's local time (the window), or in UTC
// and saying so (the command line, whose times are all UTC).
enum class CopyTime { Local, Utc };

// "Loaded over HTTPS: the FTP download failed: <reason>" when a later way brought the file; when
// none did, "The download failed: <reason>." with one line "Over <way> it failed too: <reason>."
// for each further way, then which copy is shown ("Showing the copy of DGD.txt from 14.12.26
// 09:05." or "... 14.12.26 09:05 UTC.") or that there is none.
Notice downloadNotice(const FetchOutcome& outcome, const CopyState& copy, const FormatSettings& fs,
                      CopyTime copyTime = CopyTime::Local);

// `text` as a sentence end: a full stop is added unless it ends in one already.
QString withFullStop(const QString& text);

} // namespace kp
