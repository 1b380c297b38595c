#pragma once
// The text of an INI settings file, read and changed in memory by the rules
// QSettings follows for its INI format: comments, quotes, escapes, lists,
// the general section, a UTF-8 byte order mark. Nothing here touches a
// file, so reading needs no room and no write access anywhere.

#include <QByteArray>
#include <QString>

namespace IniText {

// What QSettings' value(section + "/" + key).toString() gives for the text:
// empty when the key is not there.
QString value(const QByteArray &text, const QString &section, const QString &key);

// The text with key in section set to value, a string written as QSettings
// writes it. Every other line stays byte for byte; a new key or section goes
// where QSettings sorts it. False, with result untouched, for the general
// section or an empty name, and when the new text would not read back as
// the old keys and the new value.
bool withValue(const QByteArray &text, const QString &section, const QString &key,
               const QString &value, QByteArray &result);

} // namespace IniText
