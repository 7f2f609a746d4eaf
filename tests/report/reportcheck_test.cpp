// checkReport: what counts as a report before downloaded bytes replace the local copy.
#include "tests/common/testsupport.h"
#include "report/reportcheck.h"

#include <gtest/gtest.h>

namespace {

constexpr int kYear = 2026;
const QString kNotAReport = QStringLiteral("the server sent something that is not a report: ");

const QByteArray kMarker = "#  Date        A     K-indices        A     K-indices        A     K-indices\n";
const QByteArray kDay = "2026 11 15     5  2 1 1 1 2 2 1 1     3  1 0 0 1 2 1 0 0     5  2 1 1 1 2 1 1 1\n";

struct CheckCase
{
    const char* name;
    QByteArray bytes;
    QString reason; // empty: a report
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

QByteArray padded(QByteArray bytes, qsizetype size)
{
    return bytes + QByteArray(size - bytes.size(), ' ');
}

std::vector<CheckCase> cases()
{
    const QByteArray sample = kptest::readAll(kptest::fixturePath(QStringLiteral("DGD.txt")));
    return {
        {"SampleReport", sample, {}},
        {"MarkerAndOneDay", kMarker + kDay, {}},
        {"CrLfLineEnds", QByteArray(kMarker + kDay).replace("\n", "\r\n"), {}},
        {"ExactlyTheSizeLimit", padded(kMarker + kDay, kp::kMaxReportSize), {}},
        {"OneByteOverTheSizeLimit", padded(kMarker + kDay, kp::kMaxReportSize + 1),
         QStringLiteral("the server sent more than 1 MiB")},
        {"Empty", {}, kNotAReport + QStringLiteral("it is empty")},
        {"OnlyBlanks", " \r\n\t\n", kNotAReport + QStringLiteral("only blanks")},
        {"NoMarker", kDay + kDay,
         kNotAReport + QStringLiteral("2026 11 15 5 2 1 1 1 2 2 1 1 3 1 0 0 1 2 1 0 0 5 2 1 1 1 2 1...")},
        {"DayOnlyBeforeTheMarker", kDay + kMarker,
         kNotAReport + QStringLiteral("2026 11 15 5 2 1 1 1 2 2 1 1 3 1 0 0 1 2 1 0 0 5 2 1 1 1 2 1...")},
        {"CutAfterTheMarker", ":Product: DGD.txt\n" + kMarker,
         kNotAReport + QStringLiteral(":Product: DGD.txt # Date A K-indices A K-indices A K-indices")},
        {"InvalidDateAfterTheMarker", "#  Date\n2026 02 30  5  2 1 1 1 2 2 1 1\n",
         kNotAReport + QStringLiteral("# Date 2026 02 30 5 2 1 1 1 2 2 1 1")},
        {"ControlCharactersShownEscaped", QByteArray("\x01\x02<html>\x7f", 9),
         kNotAReport + QStringLiteral("\\x01\\x02<html>\\x7f")},
    };
}

class CheckReport : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckReport, AcceptsOnlyAReport)
{
    const CheckCase& c = GetParam();
    EXPECT_EQ(kp::checkReport(c.bytes, kYear), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckReport, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
