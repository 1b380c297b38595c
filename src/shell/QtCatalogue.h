#pragma once
// Qt's own texts (file dialogs, message-box buttons, a sub-window's
// title-bar menu) follow the interface language: Qt's Chinese catalogue of
// the machine while Chinese is chosen, Qt's built-in English otherwise.

class QMdiSubWindow;

namespace Shell {

// Installs Qt's catalogue for language index 0 and removes it for any other.
// Where the machine has no such catalogue, nothing changes.
void useQtCatalogue(int language);

// Qt words a sub-window's title-bar menu once, as the window is built: this
// words it again in the catalogues installed now. Called on every language
// change.
void retranslateSystemMenu(QMdiSubWindow *window);

} // namespace Shell
