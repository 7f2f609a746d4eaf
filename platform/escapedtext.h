// Text from outside (a server's answer, a file's words, a hand-edited setting) as a message may
// show it: every control character written as an escape ("\x1b", "\u202e"), so no byte a server
// sent can move a terminal's cursor, retitle or clear it, or turn a line round. The one function
// every message that carries such text goes through, at its source and where it is written out.
#pragma once

#include <QString>
#include <QStringView>

namespace kp {

// What becomes of line ends: escaped like every other control character (a message on one line),
// or kept (a notice or a box of several lines, each line escaped).
enum class LineBreaks { Escaped, Kept };

// `text` with every control character (C0, DEL, C1), formatting character (the direction marks
// and overrides, zero-width characters) and line or paragraph separator written as "\xNN" below
// U+0100, "\uNNNN" in the basic plane and "\UNNNNNNNN" above; a lone surrogate as "\uNNNN".
// Everything else is unchanged, a backslash included, so a text escaped once comes back the same.
QString escapedControls(QStringView text, LineBreaks lineBreaks = LineBreaks::Escaped);

// The start of `text` escaped as above, at most `maxLength` characters of the escaped text (never
// half an escape or half a character beyond the basic plane), then "..." when anything was left
// out: what was cut here, or, with `more`, what the caller cut before. A message's share of outside
// text stays as long as it is meant to be, however many escapes it holds.
QString escapedShown(QStringView text, qsizetype maxLength, bool more = false);

} // namespace kp
