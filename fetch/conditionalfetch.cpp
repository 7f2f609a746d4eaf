#include "fetch/conditionalfetch.h"

#include <QFile>

namespace kp {
namespace {

constexpr int kNotModified = 304;
const QByteArray kEtagHeader = "ETag";
const QByteArray kLastModifiedHeader = "Last-Modified";
const QByteArray kIfNoneMatch = "If-None-Match";
const QByteArray kIfModifiedSince = "If-Modified-Since";
const QString kWay = QStringLiteral("HTTPS");
// Two header lines of at most kMaxValidatorLength each, with their names.
constexpr qint64 kMaxValidatorsFileSize = 2 * kMaxValidatorLength + 64;

// A value sent back as it came: printable ASCII only, so it can never end a header line.
bool keepable(const QByteArray& value)
{
    if (value.isEmpty() || value.size() > kMaxValidatorLength)
        return false;
    for (const char c : value) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

Validators fromHeaders(const HttpHeaderLines& headers)
{
    Validators validators;
    for (const auto& [name, value] : headers) {
        if (name.compare(kEtagHeader, Qt::CaseInsensitive) == 0 && keepable(value))
            validators.etag = value;
        else if (name.compare(kLastModifiedHeader, Qt::CaseInsensitive) == 0 && keepable(value))
            validators.lastModified = value;
    }
    return validators;
}

// The kept validators, when the copy is there and still passes the check.
Validators usableValidators(const QString& copy, const SinkRules& rules)
{
    const Validators kept = keptValidators(copy);
    if (kept.empty())
        return {};
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly) || file.size() > rules.maxSize)
        return {};
    if (rules.check && !rules.check(file.readAll()).isEmpty())
        return {};
    return kept;
}

// Keeps the validators of the copy just written; none kept removes the file.
void keepValidators(const QString& copy, const Validators& validators)
{
    const QString path = validatorsPath(copy);
    if (validators.empty()) {
        QFile::remove(path);
        return;
    }
    // Through the same checked writes as the copy: a full disk leaves no half file behind.
    CheckedSink file(path, SinkRules{kMaxValidatorsFileSize, {}});
    QString reason = file.open();
    if (reason.isEmpty())
        reason = file.write(kEtagHeader + ": " + validators.etag + '\n');
    if (reason.isEmpty())
        reason = file.write(kLastModifiedHeader + ": " + validators.lastModified + '\n');
    if (reason.isEmpty())
        reason = file.commit();
    if (!reason.isEmpty())
        QFile::remove(path); // an old file would name the copy before
}

} // namespace

QString validatorsPath(const QString& copy)
{
    return copy + QStringLiteral(".validators");
}

Validators keptValidators(const QString& copy)
{
    QFile file(validatorsPath(copy));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * kMaxValidatorLength)
        return {};
    HttpHeaderLines lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            lines.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return fromHeaders(lines);
}

ConditionalOutcome fetchIfChanged(const HttpsSettings& https, const QString& target, const SinkRules& rules,
                                  const CancelToken* cancel)
{
    const Validators kept = usableValidators(target, rules);
    HttpsSettings settings = https;
    if (!kept.etag.isEmpty())
        settings.requestHeaders.append({kIfNoneMatch, kept.etag});
    if (!kept.lastModified.isEmpty())
        settings.requestHeaders.append({kIfModifiedSince, kept.lastModified});
    int status = 0;
    Validators fresh;
    settings.answered = [&](int answered, const HttpHeaderLines& headers) {
        status = answered;
        fresh = fromHeaders(headers);
    };

    ConditionalOutcome result;
    CheckedSink sink(target, rules);
    QString reason = sink.open();
    if (reason.isEmpty())
        reason = fetchOverHttps(settings, sink, cancel);
    if (status == kNotModified && !kept.empty()) {
        // The copy is the server's file still; the sink goes without touching it.
        result.notModified = true;
        result.outcome.attempts.push_back({kWay, QString()});
        return result;
    }
    if (reason.isEmpty())
        reason = sink.commit();
    if (reason.isEmpty())
        keepValidators(target, fresh);
    result.outcome.attempts.push_back({kWay, reason});
    return result;
}

} // namespace kp
