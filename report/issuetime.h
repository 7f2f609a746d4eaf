// When a NOAA text product was issued: its ":Issued:" line. Never throws; bytes of any kind in.
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <optional>

namespace kp {

// The moment in the report's ":Issued:" line (":Issued: 1530 UT 01 Nov 2023" is 2023-11-01 15:30
// UTC). nullopt when there is no such line or it does not hold a real moment.
std::optional<QDateTime> reportIssueTime(QByteArrayView bytes);

} // namespace kp
