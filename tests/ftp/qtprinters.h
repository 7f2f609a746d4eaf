// GoogleTest printers for the Qt texts these tests compare, so a failure shows readable text.
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << (bytes.size() > 200 ? bytes.left(200).toStdString() + "..." : bytes.toStdString()) << '"';
}
