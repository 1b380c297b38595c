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

} // namespace Shell
