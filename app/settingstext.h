// The settings file's text: keys and values written in QSettings' INI format, so QSettings reads
// them back as the same keys and values (sections from the first part of a key, keys and section
// names escaped, values escaped and quoted where they must be, lists, and any other value as
// QSettings writes it: "@ByteArray(...)", "@Variant(...)"). The settings file is written from this
// text through the checked sink, which says why a write failed, where QSettings' own writing does
// not (and replaces the file even when the disk took only part of it).
#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace kp {

// The whole file for `values`, keyed as QSettings keys them ("alerts/lastMoment"; a key without a
// section goes under "[General]").
QByteArray settingsText(const QVariantMap& values);

} // namespace kp
