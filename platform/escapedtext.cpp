/*
 * Makes invisible or layout-changing characters visible as backslash escapes. One loop walks the
 * text by code point and serves both public functions: one without a bound, the other with a
 * length limit and a cut mark.
 */
#include "platform/escapedtext.h"

#include <algorithm>

namespace kp {
namespace {

// Escapes below this are written with two hexadecimal digits, the basic plane with four, the
// rest with eight.
constexpr char32_t kTwoDigitEnd = 0x100;
constexpr char32_t kFourDigitEnd = 0x10000;

// Decides by Unicode category, so tab, direction overrides and unpaired surrogates all count,
// while ordinary spaces do not.
bool shownEscaped(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

void appendEscape(QString& out, char32_t code)
{
    const auto hex = [](char32_t value, int digits) {
        return QString::number(value, 16).rightJustified(digits, QLatin1Char('0'));
    };
    if (code < kTwoDigitEnd)
        out += QStringLiteral("\\x") + hex(code, 2);
    else if (code < kFourDigitEnd)
        out += QStringLiteral("\\u") + hex(code, 4);
    else
        out += QStringLiteral("\\U") + hex(code, 8);
}

const QString kCutMark = QStringLiteral("...");

// Escapes `text` into `out` while it stays within `maxLength` (negative: no bound); false when a
// character was left out.
bool appendEscaped(QString& out, QStringView text, LineBreaks lineBreaks, qsizetype maxLength)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            units = 2;
        }
        const qsizetype before = out.size();
        // Tested first because a line feed is itself a control character and would otherwise
        // become \x0a.
        if (c == QLatin1Char('\n') && lineBreaks == LineBreaks::Kept)
            out += c;
        else if (shownEscaped(code))
            appendEscape(out, code);
        else
            out += text.sliced(i, units);
        // Removes the whole last addition, so no escape or surrogate pair is cut in half. With a
        // limit of 5, "abc" and a line feed would reach 7 units, so "abc" remains.
        if (maxLength >= 0 && out.size() > maxLength) {
            out.truncate(before);
            return false;
        }
        // Steps over the low surrogate already handled with its partner.
        i += units - 1;
    }
    return true;
}

} // namespace

QString escapedControls(QStringView text, LineBreaks lineBreaks)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text, lineBreaks, -1);
    return out;
}

QString escapedShown(QStringView text, qsizetype maxLength, bool more)
{
    QString out;
    out.reserve(std::min(text.size(), maxLength));
    // The mark comes on top of maxLength. `more` adds it even when the whole text fitted.
    if (!appendEscaped(out, text, LineBreaks::Escaped, maxLength) || more)
        out += kCutMark;
    return out;
}

} // namespace kp
