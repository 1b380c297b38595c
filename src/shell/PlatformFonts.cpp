#include "PlatformFonts.h"

#include <QFont>
#include <QFontDatabase>

namespace {

// Candidates in order of preference, as Debian installs them.
const QStringList kSansCandidates = {QStringLiteral("WenQuanYi Micro Hei"),
                                     QStringLiteral("Noto Sans CJK SC"),
                                     QStringLiteral("WenQuanYi Zen Hei"),
                                     QStringLiteral("Droid Sans Fallback")};
// The gain scale's labels ("-18" at 7 points) have 12 pixels left of the
// groove: a narrow face draws the digits and signs, a Chinese one the rest.
const QStringList kScaleCandidates = QStringList{QStringLiteral("Liberation Sans Narrow"),
                                                 QStringLiteral("DejaVu Sans Condensed")}
                                     + kSansCandidates;

struct Mapping
{
    const char *family;
    const QStringList *candidates;
};

const Mapping kMappings[] = {
    {"微软雅黑", &kSansCandidates},       {"Microsoft YaHei", &kSansCandidates},
    {"Microsoft Yahei", &kSansCandidates}, {"宋体", &kScaleCandidates},
    {"Norasi", &kSansCandidates},
};

QStringList installed(const QStringList &candidates, const QStringList &families)
{
    QStringList found;
    for (const QString &candidate : candidates) {
        if (families.contains(candidate, Qt::CaseInsensitive))
            found.append(candidate);
    }
    return found;
}

} // namespace

QStringList namedFamilies()
{
    QStringList names;
    for (const Mapping &m : kMappings)
        names.append(QString::fromUtf8(m.family));
    return names;
}

void installFontSubstitutions()
{
    const QStringList families = QFontDatabase().families();
    for (const Mapping &m : kMappings) {
        const QString family = QString::fromUtf8(m.family);
        // A machine that has the named face keeps it.
        if (families.contains(family, Qt::CaseInsensitive))
            continue;
        const QStringList faces = installed(*m.candidates, families);
        if (!faces.isEmpty())
            QFont::insertSubstitutions(family, faces);
    }
}
