/*
 * Converts between numbers and their texts under an explicitly passed FormatSettings. Both
 * formatters round through fixedMagnitude, which yields an unsigned text with a "." and a separate
 * sign, and then put in the locale's separators. The float reader goes the other way: it checks
 * the text character by character while copying it into C notation, and only that copy reaches
 * Qt's converter. strToFloat wraps it and turns an empty result into an exception. The
 * whole-number reader uses no locale.
 */
#include "platform/numbers.h"

#include "platform/failure.h"

#include <cmath>
#include <limits>

namespace kp {
namespace {

constexpr int kAxisDecimals = 3;
constexpr int kFixedDecimals = 2;

bool isDigit(QChar c)
{
    // Only ASCII digits count. The readers cast accepted characters to char or subtract '0', which
    // would give wrong values for digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Puts the group separator between every three integer digits of an unsigned digit run.
QString groupThousands(const QString& digits, QChar separator)
{
    if (separator.isNull() || digits.size() <= 3)
        return digits;
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    // The first group holds the one or two digits left over. "1234567" has lead 1, so separators
    // go before indexes 1 and 4, giving "1,234,567". With lead 0 the test i > 0 prevents a
    // separator at the front.
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Fixed notation of |value| with `decimals` places; sets `negative` unless the text is all zeros.
QString fixedMagnitude(double value, int decimals, bool& negative)
{
    QString text = QString::number(std::fabs(value), 'f', decimals);
    bool allZero = true;
    for (const QChar c : text) {
        if (isDigit(c) && c != QLatin1Char('0')) {
            allZero = false;
            break;
        }
    }
    // The sign is decided after rounding: -0.001 at two decimals becomes "0.00", not "-0.00".
    negative = value < 0 && !allZero;
    return text;
}

} // namespace

QString formatAxisValue(double value, const FormatSettings& fs)
{
    // Infinity and NaN have no decimal point to split at, so they leave before the text is taken
    // apart.
    if (!std::isfinite(value))
        return QString::number(value);
    bool negative = false;
    QString text = fixedMagnitude(value, kAxisDecimals, negative);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString integer = text.left(dot);
    QString decimals = text.mid(dot + 1);
    // 1234.5 arrives as "1234.500" and keeps "5"; 1000 arrives as "1000.000" and keeps nothing, so
    // no separator is written.
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    QString out = negative ? QStringLiteral("-") : QString();
    out += groupThousands(integer, fs.thousandSeparator);
    if (!decimals.isEmpty())
        out += fs.decimalSeparator + decimals;
    return out;
}

QString formatFixed(double value, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return QString::number(value);
    bool negative = false;
    QString text = fixedMagnitude(value, kFixedDecimals, negative);
    text.replace(QLatin1Char('.'), fs.decimalSeparator);
    return negative ? QLatin1Char('-') + text : text;
}

std::optional<double> tryStrToFloat(QStringView text, const FormatSettings& fs)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == QLatin1Char(' '))
        ++i;
    while (end > i && text[end - 1] == QLatin1Char(' '))
        --end;

    // Rebuild the number in C notation while checking the grammar.
    QByteArray c;
    // The extra byte only makes room up front; the array grows by itself if needed.
    c.reserve(end - i + 1);
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        c += char(text[i++].unicode());
    qsizetype mantissaDigits = 0;
    while (i < end && isDigit(text[i])) {
        c += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < end && text[i] == fs.decimalSeparator) {
        c += '.';
        ++i;
        while (i < end && isDigit(text[i])) {
            c += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    // Digits on both sides of the separator are counted together, so ".5" passes this check while
    // "-" or a lone separator fails.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            c += char(text[i++].unicode());
        qsizetype exponentDigits = 0;
        while (i < end && isDigit(text[i])) {
            c += char(text[i++].unicode());
            ++exponentDigits;
        }
        // An "e" must be followed by at least one digit: "1e" and "1e+" are refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Whatever the grammar did not consume, such as a group separator or an inner blank, makes the
    // whole text invalid.
    if (i != end)
        return std::nullopt;
    bool ok = false;
    const double value = QByteArray(c).toDouble(&ok);
    // A well-formed text can still be too large for a double, as "1e999" is.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double strToFloat(const QString& text, const FormatSettings& fs)
{
    if (const auto value = tryStrToFloat(text, fs))
        return *value;
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

std::optional<std::int32_t> tryReadInt32(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    // One more than the largest int32, 2147483648, is the magnitude of the smallest one, so it is
    // allowed until the sign is considered.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        magnitude = magnitude * 10 + (text[i].unicode() - '0');
        // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    // "-2147483648" is accepted, but the same digits without the minus do not fit.
    if (!negative && magnitude == limit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace kp
