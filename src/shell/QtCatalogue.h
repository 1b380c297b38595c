#pragma once
// Qt's own texts (file dialogs, message-box buttons) follow the interface
// language: Qt's Chinese catalogue of the machine while Chinese is chosen,
// Qt's built-in English otherwise.

namespace Shell {

// Installs Qt's catalogue for language index 0 and removes it for any other.
// Where the machine has no such catalogue, nothing changes.
void useQtCatalogue(int language);

} // namespace Shell
