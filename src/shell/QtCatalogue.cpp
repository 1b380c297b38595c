#include "QtCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// Belongs to the application, like the program's own translator; loaded
// once and kept for the switches that follow.
QPointer<QTranslator> qtTranslator;

} // namespace

void Shell::useQtCatalogue(int language)
{
    if (language != 0) {
        if (qtTranslator)
            QCoreApplication::removeTranslator(qtTranslator);
        return;
    }
    if (!qtTranslator) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return;
        }
        qtTranslator = translator;
    }
    // Installed once only, as the program's own catalogue.
    QCoreApplication::removeTranslator(qtTranslator);
    QCoreApplication::installTranslator(qtTranslator);
}
