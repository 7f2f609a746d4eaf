// Test suites that import from one loopback HTTPS server serving a made-up Kp record of 20,000
// intervals (testing/recordserver.h), started once per suite.
#pragma once

#include "testing/recordmaker.h"
#include "testing/recordserver.h"

#include <gtest/gtest.h>

namespace kptest {

class RecordServerSuite : public ::testing::Test
{
public:
    static inline const RecordShape kShape{.intervals = 20'000, .preliminary = 240};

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
