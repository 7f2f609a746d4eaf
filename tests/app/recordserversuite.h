// Test suites that import from one loopback HTTPS server serving a made-up Kp record of 20,000
// intervals (testing/recordserver.h), started once per suite. The record ends on 13 December 2026:
// it is taken only while its last line is news, so the stores that import it run at kImportNow
// (the window's tests a day later).
#pragma once

#include "testing/recordmaker.h"
#include "testing/recordserver.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace kptest {

class RecordServerSuite : public ::testing::Test
{
public:
    static inline const RecordShape kShape{
        .intervals = 20'000, .preliminary = 240, .firstDay = firstDayEndingOn(QDate(2026, 12, 13), 20'000)};
    static inline const QDateTime kImportNow{QDate(2026, 12, 14), QTime(12, 0), Qt::UTC};

    static void SetUpTestSuite()
    {
        server_ = new RecordServer;
        started_ = server_->start(makeRecord(kShape));
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

protected:
    void SetUp() override { ASSERT_TRUE(started_) << server_->log().toStdString(); }

    static inline RecordServer* server_ = nullptr;
    static inline bool started_ = false;
};

} // namespace kptest
