#include "fetch/httpsfetch.h"

#include "transfer/fetchlimits.h"
#include "transfer/printabletext.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>

namespace kp {

namespace {

// The header that says a body came compressed, and how much of its value (the server's bytes,
// shown safely) a reason shows.
const QByteArray kContentEncoding = "Content-Encoding";
constexpr qsizetype kShownEncodingLength = 40;

// One GET and what became of it. Lives on the calling thread, inside fetchOverHttps' event loop.
class HttpsGet
{
public:
    HttpsGet(const HttpsSettings& settings, CheckedSink& sink, const CancelToken* cancel)
        : settings_(settings), sink_(sink), cancel_(cancel)
    {
    }

    // Runs the request and the redirects it is sent on to their end; returns the failure
    // reason, empty on success.
    QString run()
    {
        QUrl url(settings_.url);
        if (!url.isValid() || url.scheme() != QLatin1String("https"))
            return QStringLiteral("%1 is not an https address").arg(settings_.url);
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        for (int redirects = 0;; ++redirects) {
            if (isCancelled(cancel_))
                return stopReason(cancel_);
            QUrl target;
            if (const QString reason = get(manager, url, &target); !reason.isEmpty() || target.isEmpty())
                return reason;
            if (target.scheme() != QLatin1String("https"))
                return QStringLiteral("refused a redirect to an address that is not https: %1")
                    .arg(target.toDisplayString());
            if (redirects == kMaxHttpsRedirects)
                return QStringLiteral("more than %1 redirects").arg(kMaxHttpsRedirects);
            url = target;
        }
    }

private:
    // One GET of `url`. A redirect answer sets `redirect` to its target and gives no reason.
    QString get(QNetworkAccessManager& manager, const QUrl& url, QUrl* redirect)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (const auto& [name, value] : settings_.requestHeaders)
            request.setRawHeader(name, value);
        if (!settings_.extraCaCertificates.isEmpty()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + settings_.extraCaCertificates);
            request.setSslConfiguration(tls);
        }

        reason_.clear();
        tlsErrors_.clear();
        QNetworkReply* reply = manager.get(request);
        reply_ = reply;
        QEventLoop loop;
        QTimer connectTimer;
        connectTimer.setSingleShot(true);
        QTimer stallTimer;
        stallTimer.setSingleShot(true);
        QTimer cancelTimer;

        QObject::connect(&connectTimer, &QTimer::timeout, [&] {
            fail(QStringLiteral("could not connect to %1: no answer within %2")
                     .arg(url.host(), formatLimit(settings_.connect)));
        });
        QObject::connect(&stallTimer, &QTimer::timeout, [&] {
            fail(QStringLiteral("the answer stalled: no data for %1").arg(formatLimit(settings_.stall)));
        });
        QObject::connect(&cancelTimer, &QTimer::timeout, [&] {
            if (isCancelled(cancel_))
                fail(stopReason(cancel_));
        });
        QObject::connect(reply, &QNetworkReply::requestSent, [&] {
            connectTimer.stop();
            stallTimer.start(settings_.stall);
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
            if (stallTimer.isActive())
                stallTimer.start(settings_.stall);
        });
        QObject::connect(reply, &QNetworkReply::readyRead, [&] {
            if (stallTimer.isActive())
                stallTimer.start(settings_.stall);
            take();
        });
        QObject::connect(reply, &QNetworkReply::sslErrors, [&](const QList<QSslError>& errors) {
            QStringList texts;
            for (const QSslError& e : errors)
                texts << e.errorString();
            tlsErrors_ = texts.join(QStringLiteral("; "));
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

        connectTimer.start(settings_.connect);
        cancelTimer.start(kCancelCheckInterval);
        if (!reply->isFinished())
            loop.exec();
        connectTimer.stop();
        stallTimer.stop();
        cancelTimer.stop();

        if (reason_.isEmpty())
            reason_ = outcome(*reply, redirect);
        reply_ = nullptr;
        delete reply;
        return reason_;
    }

    // Moves what arrived into the sink, within its cap.
    void take()
    {
        const QByteArray bytes = reply_->readAll();
        // Only the body of the final 200 answer is the file; redirect and error pages are dropped.
        if (!reason_.isEmpty() || !isOk(*reply_))
            return;
        if (!sink_.fits(bytes.size())) {
            fail(QStringLiteral("the server sent more than %1").arg(formatSize(sink_.maxSize())));
            return;
        }
        if (const QString failed = sink_.write(bytes); !failed.isEmpty()) {
            fail(failed);
            return;
        }
        if (settings_.progress && !bytes.isEmpty()) {
            const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
            settings_.progress(sink_.content().size(), announced.isValid() ? announced.toLongLong() : -1);
        }
    }

    static bool isOk(const QNetworkReply& reply)
    {
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    }

    // The reason of a reply that ended on its own; empty when it brought the whole body.
    QString outcome(QNetworkReply& reply, QUrl* redirect)
    {
        if (reply.error() == QNetworkReply::SslHandshakeFailedError || !tlsErrors_.isEmpty())
            return QStringLiteral("the TLS handshake failed: %1")
                .arg(tlsErrors_.isEmpty() ? reply.errorString() : tlsErrors_);
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant target = reply.attribute(QNetworkRequest::RedirectionTargetAttribute);
        if (status / 100 == 3 && target.isValid()) {
            *redirect = reply.url().resolved(target.toUrl());
            return {};
        }
        if (settings_.answered)
            settings_.answered(status, reply.rawHeaderPairs());
        if (status != 0 && status != 200)
            return QStringLiteral("the server answered %1 %2")
                .arg(status)
                .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                .trimmed();
        if (isContentError(reply.error()) && reply.hasRawHeader(kContentEncoding))
            return unpackFailure(reply);
        if (reply.error() != QNetworkReply::NoError)
            return reply.errorString();
        take();
        return reason_;
    }

    // The errors Qt's network access gives for a body it cannot take as it came (a compressed one
    // that does not unpack among them).
    static bool isContentError(QNetworkReply::NetworkError error)
    {
        return error == QNetworkReply::UnknownContentError || error == QNetworkReply::ProtocolFailure;
    }

    // A compressed body that Qt's network access could not unpack: damaged, or far larger
    // unpacked than Qt takes for a genuine file (a decompression bomb). Qt's own reason
    // ("Decompression failed: ") often names neither.
    static QString unpackFailure(const QNetworkReply& reply)
    {
        QString reason =
            QStringLiteral("the answer came compressed (%1) and does not unpack: it is damaged, or "
                           "it unpacks to far more than it holds")
                .arg(printableText(reply.rawHeader(kContentEncoding), kShownEncodingLength));
        QString qtReason = reply.errorString();
        if (const qsizetype colon = qtReason.indexOf(QLatin1Char(':')); colon >= 0)
            qtReason = qtReason.mid(colon + 1).trimmed();
        if (!qtReason.isEmpty())
            reason += QStringLiteral(" (%1)").arg(qtReason);
        return reason;
    }

    void fail(const QString& reason)
    {
        if (!reason_.isEmpty())
            return;
        reason_ = reason;
        if (reply_)
            reply_->abort();
    }

    const HttpsSettings& settings_;
    CheckedSink& sink_;
    const CancelToken* cancel_;
    QNetworkReply* reply_ = nullptr;
    QString reason_;
    QString tlsErrors_;
};

} // namespace

QString fetchOverHttps(const HttpsSettings& settings, CheckedSink& sink, const CancelToken* cancel)
{
    // The request's waits look at this token: it stops with `cancel`, and on its own once the
    // download has taken its overall limit.
    const CancelToken download(cancel, settings.overall);
    return HttpsGet(settings, sink, &download).run();
}

} // namespace kp
