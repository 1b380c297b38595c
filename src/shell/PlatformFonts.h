#pragma once
// The forms, the controls and the chart name Windows font families. Where
// those are not installed, start-up maps each to an installed face that has
// every glyph of both catalogues and is narrow enough for the slider scales
// and the frequency fields.

#include <QString>
#include <QStringList>

// Installs the substitutions; call once before the first widget is built.
void installFontSubstitutions();

// The families the program names.
QStringList namedFamilies();
