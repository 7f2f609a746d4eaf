/*
 * Fills a combo box from a table and stores each range as its item's data, so a range is found by
 * value and the table's order can change freely.
 */
#include "viewer/rangechoice.h"

namespace kp {
namespace {

// The choices in their order, with their texts.
const struct
{
    HistoryRange range;
    const char* text;
} kChoices[] = {{HistoryRange::Report, "30 days"}, {HistoryRange::Year, "1 year"}, {HistoryRange::All, "All"}};

} // namespace

RangeChoice::RangeChoice(QWidget* parent) : QComboBox(parent)
{
    for (const auto& choice : kChoices)
        addItem(QString::fromUtf8(choice.text), int(choice.range));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Qt emits activated for the user's choice only, not for setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this] { emit rangeChosen(range()); });
}

HistoryRange RangeChoice::range() const
{
    return HistoryRange(currentData().toInt());
}

void RangeChoice::setRange(HistoryRange range)
{
    // A range absent from the table gives index -1, which clears the selection.
    setCurrentIndex(findData(int(range)));
}

} // namespace kp
