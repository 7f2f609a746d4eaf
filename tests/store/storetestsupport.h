// What the store's tests share: values made in a line, and a store file's rows read back as text
// through a connection of the test's own.
#pragma once

#include "store/historystore.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kptest {

// The moment of the three-hour interval `index` counted from 2024-01-01 00:00 UTC.
qint64 intervalMoment(qint64 index);

// A value at interval `index`; an empty text is a gap.
kp::HistoryValue historyValue(qint64 index, const QString& text, kp::HistorySource source);

// Every row of the store file at `path` as "moment|value|text|source|issued", in time order.
QStringList storedRows(const QString& path);

} // namespace kptest
