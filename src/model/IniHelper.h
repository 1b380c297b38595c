#pragma once
// Reads and writes one key of the section "config" of an INI settings file
// through QSettings in its INI format. Only a regular file is read or
// replaced: anything else at the path reads as a file without the key and
// is never written. A read writes nothing; a write needs only the file's
// own folder, where QSettings rewrites a copy, and either replaces the file
// with the whole new text, in QSettings' own form, or leaves it as it was.

#include <QString>

class IniHelper
{
public:
    // The largest file read or rewritten: far beyond what two keys need, a
    // bigger one is not the program's.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // False only for an empty file name or key; a missing key gives "".
    static bool readConfig(const QString &fileName, const QString &key, QString &value);
    // True only when the value really is in the file.
    static bool writeConfig(const QString &fileName, const QString &key, const QString &value);
};
