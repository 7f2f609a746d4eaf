// Two HTTPS servers on loopback under one test certificate, the sample report on one and the
// sample forecast on the other, started once for a test suite.
#pragma once

#include "testing/pyhttpsserver.h"
#include "testing/testcertificates.h"
#include "tests/common/testsupport.h"

#include <QString>

namespace kptest {

struct ReportAndForecastServers
{
    ReportAndForecastServers()
    {
        if (certificates.ok()) {
            started = report.start(certificates.serverCertificate(), certificates.serverKey(),
                                   fixturePath(QStringLiteral("DGD.txt"))) &&
                      forecast.start(certificates.serverCertificate(), certificates.serverKey(),
                                     fixturePath(QStringLiteral("forecast.txt")));
        }
    }

    // What went wrong when they did not start, for the failure message.
    QString log() const { return certificates.log() + report.log() + forecast.log(); }

    TestCertificates certificates;
    PyHttpsServer report;
    PyHttpsServer forecast;
    bool started = false;
};

} // namespace kptest
