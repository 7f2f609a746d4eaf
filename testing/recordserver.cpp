/*
 * Writes the record to a temporary file and serves it over HTTPS, trying each step only when the
 * ones before it succeeded.
 */
#include "testing/recordserver.h"

#include "testing/testfiles.h"

namespace kptest {

bool RecordServer::start(const QByteArray& record)
{
    record_ = record;
    const QString file = files_.filePath(QStringLiteral("record.txt"));
    return certificates_.ok() && files_.isValid() && writeAll(file, record_) &&
           server_.start(certificates_.serverCertificate(), certificates_.serverKey(),
                         fixturePath(QStringLiteral("DGD.txt")), file);
}

// Without certificates the server was never started, so openssl's output is what explains the
// failure.
QString RecordServer::log() const
{
    return certificates_.ok() ? server_.log() : certificates_.log();
}

} // namespace kptest
