#include "Startup.h"

#include "AllData.h"
#include "CommunicationExecute.h"
#include "MainWindow.h"
#include "MetaTypes.h"
#include "PlatformFonts.h"
#include "QtCatalogue.h"
#include "ShellShared.h"
#include "VLSendDatahandle.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include <algorithm>

int storedLanguage()
{
    QString text;
    AllData::readConfig(QString::fromLatin1(Shell::SettingsFile), QStringLiteral("language"),
                        text);
    bool ok = false;
    const int language = text.toInt(&ok, 10);
    // The program writes only 0 and 1; anything else starts in Chinese, as
    // a missing key does.
    return ok && language == 1 ? 1 : 0;
}

QPoint centredPosition(const QRect &screen, const QSize &window)
{
    // Integer division truncates toward zero; a negative offset would push
    // the title bar off a screen that is smaller than the window.
    const int x = std::max(0, (screen.width() - window.width()) / 2);
    const int y = std::max(0, (screen.height() - window.height()) / 2);
    return screen.topLeft() + QPoint(x, y);
}

std::unique_ptr<MainWindow> startMainWindow(QApplication &app)
{
    const int language = storedLanguage();
    installFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("微软雅黑")));
    auto *translator = new QTranslator(&app);
    auto window = std::make_unique<MainWindow>();
    window->setTranslator(translator, language);
    if (translator->load(QString::fromLatin1(Shell::Catalogues[language])))
        QCoreApplication::installTranslator(translator);
    Shell::useQtCatalogue(language);
    window->setMinimumSize(1200, 700);
    // The enlarged size counts as chosen: shown unsized, a window takes its
    // size hint (up to two thirds of the screen) and leaves the centre.
    window->resize(window->size());
    QScreen *screen = window->screen();
    if (screen)
        window->move(centredPosition(screen->geometry(), window->size()));
    window->show();
    return window;
}

int runMainWindow(QApplication &app, std::unique_ptr<MainWindow> window)
{
    const int result = app.exec();
    window->finishBeforeExit();
    // The queue first: it signals the controller. A message in flight then
    // dies with the closed link instead of reaching lists already gone.
    VLSendDatahandle::shutdown();
    CommunicationExecute::shutdown();
    window.reset();
    return result;
}

int qMain(int argc, char **argv)
{
    registerLinkMetaTypes();
    QApplication app(argc, argv);
    return runMainWindow(app, startMainWindow(app));
}

QString buildDateString()
{
    QString text = QStringLiteral(__DATE__);
    text.replace(QStringLiteral("  "), QStringLiteral(" 0"));
    const QDate date = QLocale(QLocale::English).toDate(text, QStringLiteral("MMM dd yyyy"));
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}
