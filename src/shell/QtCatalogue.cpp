#include "QtCatalogue.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTranslator>
#include <QVariant>

namespace {

// Belongs to the application, like the program's own translator; loaded
// once and kept for the switches that follow.
QPointer<QTranslator> qtTranslator;

// The title-bar menu's items, as Qt's sub-window names them in its context.
const char *const kSubWindowContext = "QMdiSubWindow";
const char *const kSystemMenuTexts[] = {"&Restore",  "&Move",        "&Size", "Mi&nimize",
                                        "Ma&ximize", "Stay on &Top", "&Close"};
// Where an item keeps the text it was made from.
const char *const kSourceProperty = "panelQtSource";

// The text an item was made from: found by its text, in Qt's English or in
// the catalogues installed when it was made, the first time it is asked for.
QByteArray sourceOf(QAction *item)
{
    const QVariant kept = item->property(kSourceProperty);
    if (kept.isValid())
        return kept.toByteArray();
    for (const char *source : kSystemMenuTexts) {
        if (item->text() == QLatin1String(source)
            || item->text() == QCoreApplication::translate(kSubWindowContext, source)) {
            item->setProperty(kSourceProperty, QByteArray(source));
            return source;
        }
    }
    return {};
}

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

void Shell::retranslateSystemMenu(QMdiSubWindow *window)
{
    QMenu *menu = window->systemMenu();
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        const QByteArray source = sourceOf(item);
        if (!source.isEmpty())
            item->setText(QCoreApplication::translate(kSubWindowContext, source.constData()));
    }
}
