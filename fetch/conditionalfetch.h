// A file over HTTPS asked for only when it changed: the validators of the copy kept (its ETag and
// Last-Modified, in a small file beside it, `<copy>.validators`) go with the request as
// If-None-Match and If-Modified-Since, but only while the copy still passes the rules' check. A
// 304 Not Modified answer keeps the copy as it is and counts as a success; a 200 answer goes
// through a checked sink as any other download (cap, check, rename) and its validators are kept for
// the next request. The body may come gzip-compressed (Qt Network asks for it and unpacks it; the
// cap holds for the unpacked bytes). Blocks until it ends; run it off the window thread.
#pragma once

#include "fetch/fetchchain.h"
#include "fetch/httpsfetch.h"
#include "transfer/canceltoken.h"
#include "transfer/checkedsink.h"

#include <QByteArray>
#include <QString>

namespace kp {

// The longest validator kept; a longer one (or one with control characters) is not kept.
inline constexpr qsizetype kMaxValidatorLength = 256;

struct Validators
{
    QByteArray etag;
    QByteArray lastModified;

    bool empty() const { return etag.isEmpty() && lastModified.isEmpty(); }
    bool operator==(const Validators&) const = default;
};

// Where the validators of a copy are kept: beside it, `<copy>.validators`.
QString validatorsPath(const QString& copy);

// The validators kept for `copy`; none when the file is missing or unreadable.
Validators keptValidators(const QString& copy);

struct ConditionalOutcome
{
    FetchOutcome outcome;     // one attempt, "HTTPS"
    bool notModified = false; // the server answered 304: the copy was kept
};

// Fetches `https.url` into `target` under `rules`, conditionally on the kept validators.
ConditionalOutcome fetchIfChanged(const HttpsSettings& https, const QString& target, const SinkRules& rules,
                                  const CancelToken* cancel = nullptr);

} // namespace kp
