#include "app/settingstext.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QMap>
#include <QStringList>

namespace kp {

namespace {

const char kLineEnd = '\n';
// The section of keys that have none, and how a section of that very name is written.
constexpr char kGeneralSection[] = "[General]";
constexpr char kEscapedGeneralSection[] = "[%General]";
const QString kGeneral = QStringLiteral("general");
// Values QSettings keeps in a form of its own; their text is bytes, not UTF-8.
const QString kByteArrayStart = QStringLiteral("@ByteArray(");
const QString kVariantStart = QStringLiteral("@Variant(");
const QString kDateTimeStart = QStringLiteral("@DateTime(");

bool isHexDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char hexDigit(uint value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

// A key or a section name: letters, digits, '_', '-' and '.' as they are, '/' as '\', anything
// else as %XX or %UXXXX.
void appendKey(const QString& key, QByteArray& out)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hexDigit(c >> 4);
            out += hexDigit(c);
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hexDigit(c >> shift);
        }
    }
}

// One value's text: control characters, quotes and backslashes escaped, the whole in quotes when
// it holds ';', ',' or '=' or starts or ends with a blank. Text is UTF-8, except in QSettings'
// forms of bytes, whose characters past ASCII are escaped one by one.
void appendValue(const QString& text, QByteArray& out)
{
    const bool bytes =
        text.startsWith(kByteArrayStart) || text.startsWith(kVariantStart) || text.startsWith(kDateTimeStart);
    const qsizetype start = out.size();
    bool needsQuotes = false;
    // After "\x41" or "\0", a hex digit would be read as part of the escape: it is escaped too.
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeHexDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && bytes)) {
                out += "\\x" + QByteArray::number(uint(c), 16);
                escapeHexDigit = true;
            } else if (c < 0x7F) {
                out += char(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += QStringView(text).mid(i, 2).toUtf8();
                ++i;
            } else {
                out += QString(QChar(c)).toUtf8();
            }
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// A value as QSettings writes it before escaping.
QString valueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return kByteArrayStart + QString::fromLatin1(value.toByteArray()) + QLatin1Char(')');
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const QString text = value.toString();
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + QLatin1Char(')');
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    default: {
        const bool moment = value.typeId() == QMetaType::QDateTime;
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream.setVersion(moment ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
        return (moment ? kDateTimeStart : kVariantStart) + QString::fromLatin1(data) + QLatin1Char(')');
    }
    }
}

// A list as "a, b, c" (each element a value of its own); an empty list as "@Invalid()", which
// reads back as no list at all, as with QSettings.
void appendList(const QVariantList& list, QByteArray& out)
{
    if (list.isEmpty()) {
        out += "@Invalid()";
        return;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendValue(valueText(list.at(i)), out);
    }
}

} // namespace

QByteArray settingsText(const QVariantMap& values)
{
    // Section, then the keys in it with their values; the keys without a section come first.
    QMap<QString, QVariantMap> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray text;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        if (!text.isEmpty())
            text += kLineEnd;
        if (section.key().isEmpty()) {
            text += kGeneralSection;
        } else if (section.key().compare(kGeneral, Qt::CaseInsensitive) == 0) {
            text += kEscapedGeneralSection;
        } else {
            text += '[';
            appendKey(section.key(), text);
            text += ']';
        }
        text += kLineEnd;
        for (auto it = section.value().constBegin(); it != section.value().constEnd(); ++it) {
            appendKey(it.key(), text);
            text += '=';
            const QVariant& value = it.value();
            if (value.typeId() == QMetaType::QStringList ||
                (value.typeId() == QMetaType::QVariantList && value.toList().size() != 1))
                appendList(value.toList(), text);
            else
                appendValue(valueText(value), text);
            text += kLineEnd;
        }
    }
    return text;
}

} // namespace kp
