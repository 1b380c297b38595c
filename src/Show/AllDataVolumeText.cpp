// AllData's one routine that writes into a widget. It lives with the pages,
// which link QtWidgets, so that the parameter model needs QtCore only.
#include "AllData.h"

#include <QLineEdit>

void AllData::setVolumeText(QLineEdit *edit, int step)
{
    if (!edit)
        return;
    edit->setText(step == 0 ? QStringLiteral("- ∞") : volumeStepToText(step));
}
