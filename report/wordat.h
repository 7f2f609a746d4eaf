// Picking words and fields out of a report line. Words are the pieces between runs of blanks
// (code 32 only; a tab belongs to a word); a line that begins with a blank has an empty word 1,
// and blanks at the end of a line add no word. Fields are the words cut again where the report's
// two-character columns run into each other: before every "-" that directly follows a digit.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The n-th word of `line` (counting from 1), or the empty text when there is no such word
// (also for n below 1).
QString WordAt(int n, const QString& line);

namespace kp {

// All words of `line` at once, in order, as views into it; equal to WordAt(1..n) for every n.
std::vector<QStringView> splitWords(QStringView line);

// The fields of a report data line: its words, each cut before every "-" that directly follows a
// digit, so that "2-1-1" gives the three fields 2, -1, -1 and "0.67-1.00" gives 0.67, -1.00.
std::vector<QStringView> splitFields(QStringView line);

} // namespace kp
