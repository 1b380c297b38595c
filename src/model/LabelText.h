#pragma once
// The translation of the texts set again on every language change and of
// the message boxes: one context, "QLabel", for the pages, the shell and the
// update dialog alike.

#include <QCoreApplication>
#include <QString>

namespace Texts {

inline QString labelText(const char *source)
{
    return QCoreApplication::translate("QLabel", source);
}

} // namespace Texts
