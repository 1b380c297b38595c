#pragma once
// Qt parses a style sheet and polishes the widget again on every
// setStyleSheet, also for the sheet it already has; a refresh that restyles
// many widgets would pay that for each of them every time.

#include <QLatin1String>
#include <QWidget>

inline void setStyleSheetIfChanged(QWidget *widget, QLatin1String sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}
