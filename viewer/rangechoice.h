// The range choice in the row above the day list: "30 days" (the report), "1 year", "All" (the
// history). A small combo box; `rangeChosen` tells of the user's choice only, not of setRange.
#pragma once

#include "app/historyrange.h"

#include <QComboBox>

namespace kp {

class RangeChoice : public QComboBox
{
    Q_OBJECT

public:
    explicit RangeChoice(QWidget* parent = nullptr);

    HistoryRange range() const;
    void setRange(HistoryRange range);

signals:
    void rangeChosen(kp::HistoryRange range);
};

} // namespace kp
