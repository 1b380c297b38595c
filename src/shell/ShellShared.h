#pragma once
// What start-up, the main window and the shell's pages share: where the
// settings live, the catalogue of each language index, the translation of
// the texts set again on a language change.

#include "AllData.h"
#include "LabelText.h"

#include <QCoreApplication>
#include <QString>

namespace Shell {

constexpr const char *SettingsFile = "./translations/user.ini";
// By language index: 0 Chinese, 1 English.
constexpr const char *Catalogues[] = {":/language/ch.qm", ":/language/en.qm"};

using Texts::labelText;

// The eight preset items of the store and recall menus: created with their
// numbers, named "M1" to "M8" by every language change.
constexpr int PresetItems = 8;
inline QString presetItemNumber(int i)
{
    return QString::number(i + 1);
}
inline QString presetItemText(int i)
{
    return QStringLiteral("M%1").arg(i + 1);
}

} // namespace Shell
