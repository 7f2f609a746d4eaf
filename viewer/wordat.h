// Picking words out of a report line. Words are the pieces between runs of blanks (code 32 only;
// a tab belongs to a word); a line that begins with a blank has an empty word 1, and blanks at
// the end of a line add no word.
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

} // namespace kp
