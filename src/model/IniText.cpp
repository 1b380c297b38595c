#include "IniText.h"

#include <QDataStream>
#include <QMap>
#include <QRect>
#include <QVariant>
#include <QVector>

namespace IniText {

namespace {

// QSettings compares the keys of an INI file without case where the
// platform's file names are so compared.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif

#ifdef Q_OS_WIN
const QByteArray kEol = QByteArrayLiteral("\r\n");
#else
const QByteArray kEol = QByteArrayLiteral("\n");
#endif

const QByteArray kUtf8Mark = QByteArrayLiteral("\xef\xbb\xbf");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isHexDigit(uint c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

uint digitValue(char c)
{
    if (c >= 'a')
        return uint(c - 'a' + 10);
    if (c >= 'A')
        return uint(c - 'A' + 10);
    return uint(c - '0');
}

// One logical line: [start, end), and the '=' that ends its key (-1: none).
struct Line
{
    int start = 0;
    int end = 0;
    int equals = -1;
};

// The next logical line from pos on. Blanks, blank lines and comment lines
// before it are passed over; a quote or a backslash carries it over a line
// break; an unquoted ';' ends it and starts a comment. False at the end.
bool nextLine(const QByteArray &data, int &pos, Line &line)
{
    const int n = data.size();
    int start = pos;
    while (start < n && isBlank(data.at(start)))
        ++start;
    bool quoted = false;
    int equals = -1;
    int i = start;
    while (i < n) {
        const char ch = data.at(i++);
        if (ch == '=') {
            if (!quoted && equals < 0)
                equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1)
                ++start;
            else if (!quoted) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < n) {
                const char next = data.at(i++);
                if (i < n) {
                    const char after = data.at(i);
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            quoted = !quoted;
        } else if (ch == ';') {
            if (i == start + 1) {
                while (i < n && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < n && isBlank(data.at(i)))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = {start, i, equals};
    return i > start;
}

// A key or section name: '\' stands for '/', %XX and %UXXXX for a character.
QString unescapedName(const QByteArray &data, int from, int to)
{
    QString name;
    int i = from;
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            name += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            name += QLatin1Char(ch);
            ++i;
            continue;
        }
        int first = i + 1;
        int digits = 2;
        if (data.at(first) == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const int code = first + digits <= to ? data.mid(first, digits).toInt(&ok, 16) : 0;
        if (!ok) {
            name += QLatin1Char('%');
            ++i;
            continue;
        }
        name += QChar(code);
        i = first + digits;
    }
    return name;
}

QByteArray escapedName(const QString &name)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar c : name) {
        uint ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                   || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hex[ch / 16];
            out += hex[ch % 16];
        } else {
            out += "%U";
            QByteArray code;
            for (int k = 0; k < 4; ++k, ch >>= 4)
                code.prepend(hex[ch % 16]);
            out += code;
        }
    }
    return out;
}

QString decoded(const QByteArray &data, int from, int to, bool utf8)
{
    const char *bytes = data.constData() + from;
    return utf8 ? QString::fromUtf8(bytes, to - from) : QString::fromLatin1(bytes, to - from);
}

// A value as QSettings unescapes it. Trailing blanks are cut unless quoted
// or escaped; a value that ends in an escape keeps them. An unquoted comma
// makes a list, of which only that it is one matters here.
struct Value
{
    QString text;
    bool list = false;
};

Value unescapedValue(const QByteArray &data, int from, int to, bool utf8)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                    {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                    {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    Value v;
    QString &cur = v.text;
    bool inQuotes = false;
    bool quotedItem = false;
    int i = from;
    const auto skipBlanks = [&] {
        while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
    };
    const auto chop = [&](int limit) {
        int n = cur.size() - 1;
        while (n >= limit && (cur.at(n) == QLatin1Char(' ') || cur.at(n) == QLatin1Char('\t')))
            cur.truncate(n--);
    };
    // Appends a numeric escape's character; false when it ends the value.
    const auto numeric = [&](uint code, int base) {
        while (i < to) {
            const char c = data.at(i);
            const bool digit = base == 8 ? (c >= '0' && c <= '7') : isHexDigit(uchar(c));
            if (!digit)
                break;
            code = code * uint(base) + digitValue(c);
            ++i;
        }
        cur += QChar(ushort(code & 0xFFFF));
        return i < to;
    };
    bool chopAtEnd = true;
    skipBlanks();
    int limit = cur.size();
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            if (++i >= to) {
                chopAtEnd = false;
                break;
            }
            const char e = data.at(i++);
            bool known = false;
            for (const auto &code : codes) {
                if (e == code[0]) {
                    cur += QLatin1Char(code[1]);
                    known = true;
                    break;
                }
            }
            if (!known && e == 'x') {
                if (i >= to) {
                    chopAtEnd = false;
                    break;
                }
                if (isHexDigit(uchar(data.at(i))) && !numeric(0, 16)) {
                    chopAtEnd = false;
                    break;
                }
            } else if (!known && e >= '0' && e <= '7') {
                if (!numeric(uint(e - '0'), 8)) {
                    chopAtEnd = false;
                    break;
                }
            } else if (!known && (e == '\n' || e == '\r') && i < to) {
                const char next = data.at(i);
                if ((next == '\n' || next == '\r') && next != e)
                    ++i;
            }
            limit = cur.size();
        } else if (ch == '"') {
            ++i;
            quotedItem = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                limit = cur.size();
            }
        } else if (ch == ',' && !inQuotes) {
            return {QString(), true};
        } else {
            int j = i + 1;
            while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
                ++j;
            cur += decoded(data, i, j, utf8);
            i = j;
        }
    }
    if (chopAtEnd && !quotedItem)
        chop(limit);
    return v;
}

// The number of arguments QSettings counts in "@Rect(1 2 3 4)" and its like.
int argumentCount(const QString &s, int open)
{
    int count = 0;
    for (int k = open + 1; k < s.size(); ++k) {
        if (s.at(k) == QLatin1Char(' ') || s.at(k) == QLatin1Char(')'))
            ++count;
    }
    return count;
}

// The string value(...).toString() gives for a value that is not a list
// (a list gives none): "@"-forms stand for other types.
QString asString(const QString &s)
{
    if (!s.startsWith(QLatin1Char('@')))
        return s;
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QVariant(s.midRef(11, s.size() - 12).toLatin1()).toString();
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            const bool dateTime = s.at(1) == QLatin1Char('D');
            QByteArray bytes = s.midRef(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant decoded;
            stream >> decoded;
            return decoded.toString();
        }
        // A rectangle, a size or a point, none of which converts to a string.
        if ((s.startsWith(QLatin1String("@Rect(")) && argumentCount(s, 5) == 4)
            || (s.startsWith(QLatin1String("@Size(")) && argumentCount(s, 5) == 2)
            || (s.startsWith(QLatin1String("@Point(")) && argumentCount(s, 6) == 2)
            || s == QLatin1String("@Invalid()"))
            return QString();
    }
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    return s;
}

QByteArray escapedValue(QString s, bool utf8)
{
    if (s.startsWith(QLatin1Char('@')))
        s.prepend(QLatin1Char('@'));
    QByteArray out;
    bool quotes = false;
    bool escapeHexDigit = false;
    for (const QChar c : qAsConst(s)) {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            quotes = true;
        // A digit after a numeric escape would be read as part of it.
        if (escapeHexDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeHexDigit = true;
            } else if (utf8) {
                out += QString(c).toUtf8();
            } else {
                out += char(ch);
            }
        }
    }
    if (quotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) {
        out.prepend('"');
        out += '"';
    }
    return out;
}

// Every logical line of a text with the section it stands in.
struct Entry
{
    enum Kind { Header, Key, Other };
    Line line;
    Kind kind = Other;
    QString section; // "" for the general section
    QString key;     // of a Key
    int keyEnd = 0;  // of a Key, before the blanks ahead of its '='
};

struct Parsed
{
    bool utf8 = false;
    QVector<Entry> entries;
};

QString headerName(const QByteArray &data, const Line &line)
{
    const int close = data.indexOf(']', line.start);
    const int end = close < 0 || close >= line.end ? line.end : close;
    const QByteArray name = data.mid(line.start + 1, end - line.start - 1).trimmed();
    if (qstricmp(name.constData(), "general") == 0)
        return QString();
    if (qstricmp(name.constData(), "%general") == 0)
        return QString::fromLatin1(name.constData() + 1);
    return unescapedName(name, 0, name.size());
}

Parsed parse(const QByteArray &text)
{
    Parsed p;
    int pos = 0;
    if (text.startsWith(kUtf8Mark)) {
        p.utf8 = true;
        pos = kUtf8Mark.size();
    }
    QString section;
    Line line;
    while (nextLine(text, pos, line)) {
        Entry e;
        e.line = line;
        if (text.at(line.start) == '[') {
            section = headerName(text, line);
            e.kind = Entry::Header;
        } else if (line.equals >= 0) {
            e.kind = Entry::Key;
            e.keyEnd = line.equals;
            while (e.keyEnd > line.start
                   && (text.at(e.keyEnd - 1) == ' ' || text.at(e.keyEnd - 1) == '\t'))
                --e.keyEnd;
            e.key = unescapedName(text, line.start, e.keyEnd);
        }
        e.section = section;
        p.entries.append(e);
    }
    return p;
}

bool isGeneral(const QString &section)
{
    return section.isEmpty() || section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0;
}

bool matches(const Entry &e, const QString &section, const QString &key)
{
    return e.kind == Entry::Key && e.section.compare(section, kCase) == 0
           && e.key.compare(key, kCase) == 0;
}

// The last line that gives the key its value, -1 for none.
int lastIndexOf(const Parsed &p, const QString &section, const QString &key)
{
    for (int k = p.entries.size() - 1; k >= 0; --k) {
        if (matches(p.entries.at(k), section, key))
            return k;
    }
    return -1;
}

// A key's name as QSettings tells keys apart.
QString fullName(const QString &section, const QString &key)
{
    const QString name = section.isEmpty() ? key : section + QLatin1Char('/') + key;
    return kCase == Qt::CaseInsensitive ? name.toLower() : name;
}

// Every key of the text by its full name, with the text of its value.
QMap<QString, QByteArray> rawKeys(const QByteArray &text, const Parsed &p)
{
    QMap<QString, QByteArray> keys;
    for (const Entry &e : p.entries) {
        if (e.kind == Entry::Key)
            keys.insert(fullName(e.section, e.key),
                        text.mid(e.line.equals + 1, e.line.end - e.line.equals - 1));
    }
    return keys;
}

// Where the physical line of a logical line ends: past what follows it on
// that line (a comment at most) and past its line break.
int afterLine(const QByteArray &data, const Line &line)
{
    const int n = data.size();
    int i = line.end;
    while (i < n && data.at(i) != '\n' && data.at(i) != '\r')
        ++i;
    if (i < n)
        i += data.at(i) == '\r' && i + 1 < n && data.at(i + 1) == '\n' ? 2 : 1;
    return i;
}

bool endsLine(const QByteArray &data, int at)
{
    return at == 0 || data.at(at - 1) == '\n' || data.at(at - 1) == '\r';
}

} // namespace

QString value(const QByteArray &text, const QString &section, const QString &key)
{
    const Parsed p = parse(text);
    const int k = lastIndexOf(p, section, key);
    if (k < 0)
        return QString();
    const Line &line = p.entries.at(k).line;
    const Value v = unescapedValue(text, line.equals + 1, line.end, p.utf8);
    return v.list ? QString() : asString(v.text);
}

bool withValue(const QByteArray &text, const QString &section, const QString &key,
               const QString &value, QByteArray &result)
{
    if (isGeneral(section) || key.isEmpty())
        return false;
    const Parsed p = parse(text);
    const QByteArray escaped = escapedValue(value, p.utf8);
    QByteArray updated = text;

    const int existing = lastIndexOf(p, section, key);
    if (existing >= 0) {
        // The key keeps its spelling; only its value changes.
        const Entry &e = p.entries.at(existing);
        updated.replace(e.line.start, e.line.end - e.line.start,
                        text.mid(e.line.start, e.keyEnd - e.line.start) + '=' + escaped);
    } else {
        const QByteArray keyLine = escapedName(key) + '=' + escaped + kEol;
        // The last stretch of the section, if it is there.
        int header = -1;
        for (int k = 0; k < p.entries.size(); ++k) {
            const Entry &e = p.entries.at(k);
            if (e.kind == Entry::Header && e.section.compare(section, kCase) == 0)
                header = k;
        }
        int at = text.size();
        QByteArray insert;
        if (header >= 0) {
            // Before the first key that sorts after it, else after the
            // stretch's last line.
            int last = header;
            at = -1;
            for (int k = header + 1; k < p.entries.size() && p.entries.at(k).kind != Entry::Header;
                 ++k) {
                last = k;
                const Entry &e = p.entries.at(k);
                if (e.kind == Entry::Key && at < 0 && key < e.key)
                    at = e.line.start;
            }
            if (at < 0)
                at = afterLine(text, p.entries.at(last).line);
            insert = keyLine;
        } else {
            // A new section before the first that sorts after it, else at
            // the end; a blank line between sections.
            for (const Entry &e : p.entries) {
                if (e.kind == Entry::Header && section < e.section) {
                    at = e.line.start;
                    break;
                }
            }
            insert = '[' + escapedName(section) + ']' + kEol + keyLine;
            if (at < text.size())
                insert += kEol;
            else if (!p.entries.isEmpty())
                insert.prepend(kEol);
        }
        if (!endsLine(text, at))
            insert.prepend(kEol);
        updated.insert(at, insert);
    }

    // Only the one key may differ, and it must read as written.
    const Parsed after = parse(updated);
    QMap<QString, QByteArray> before = rawKeys(text, p);
    QMap<QString, QByteArray> now = rawKeys(updated, after);
    before.remove(fullName(section, key));
    now.remove(fullName(section, key));
    if (before != now || IniText::value(updated, section, key) != value)
        return false;
    result = updated;
    return true;
}

} // namespace IniText
