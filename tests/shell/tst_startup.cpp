// Start-up: the stored language, the version title, size and placement, and
// style sheets that Qt reads without a warning.

#include "ShellFixture.h"

#include "FileTargets.h"

#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>

namespace {

// The style-sheet parser's warnings while it lives; every message still goes
// on to the handler before it (QtTest's own).
class CssWarnings
{
public:
    CssWarnings()
    {
        // The list is static and outlives the object, so it is emptied before the handler goes in;
        // a test would otherwise see warnings left by an earlier one.
        seen().clear();
        previous = qInstallMessageHandler(&CssWarnings::handle);
    }
    ~CssWarnings() { qInstallMessageHandler(previous); }
    // A message handler is a plain function with no object behind it, so the texts live in a
    // static list that handle() can reach.
    static QStringList &seen()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Matches on the text alone, so a parser message counts whatever its type.
        if (text.contains(QLatin1String("QCssParser")))
            seen() << text;
        // Null when no handler was installed before; the message is then recorded but goes no
        // further.
        if (previous)
            previous(type, context, text);
    }
    // One object at a time: a second would store handle() itself here, and handle() would then
    // call itself without end.
    static QtMessageHandler previous;
};

QtMessageHandler CssWarnings::previous = nullptr;

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void storedEnglishStartsInEnglish()
    {
        // The lambda runs before the window is built, so the language is already in the settings
        // when start-up reads them.
        ShellFixture f([] { writeLanguage(QStringLiteral("1")); });
        QCOMPARE(AllData::language, 1);
        QCOMPARE(f.a().deviceMenu()->title(), QStringLiteral("Device(&E)"));
        QCOMPARE(f.a().connectAction()->text(), QStringLiteral("Connect(&C)"));
        QCOMPARE(f.a().englishAction()->text(), QStringLiteral("English(&E)"));
        QVERIFY(f.a().englishAction()->isChecked());
        QVERIFY(!f.a().chineseAction()->isChecked());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (Disconnected)"));
    }

    void startsInChinese_data()
    {
        QTest::addColumn<QString>("stored");
        // A null string, not an empty one: startsInChinese() takes isNull() to mean that no
        // settings file is written.
        QTest::newRow("no settings file") << QString();
        QTest::newRow("stored 0") << QStringLiteral("0");
        QTest::newRow("not a number") << QStringLiteral("en");
        // A number that parses but names no language must not end up in AllData::language; it
        // gives 0 like the others.
        QTest::newRow("neither 0 nor 1") << QStringLiteral("7");
    }

    void startsInChinese()
    {
        QFETCH(QString, stored);
        ShellFixture f([&] {
            if (!stored.isNull())
                writeLanguage(stored);
        });
        QCOMPARE(AllData::language, 0);
        QCOMPARE(f.a().deviceMenu()->title(), QStringLiteral("设备(&E)"));
        QVERIFY(f.a().chineseAction()->isChecked());
        QVERIFY(!f.a().englishAction()->isChecked());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
        // Start-up writes nothing: no file appears, a stored text stays.
        QCOMPARE(QFile::exists(f.settingsPath()), !stored.isNull());
        // The stored text must come back unchanged: "7" stays "7" and is not tidied to "0",
        // although the program runs in Chinese.
        if (!stored.isNull())
            QCOMPARE(f.storedSetting(QStringLiteral("language")), stored);
    }

    void settingsThatAreNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        // Each name is both the row's tag and the kind handed to FileTargets::make(); QTest turns
        // the const char * into the QString the column holds.
        for (const char *kind : {"fifo", "device", "directory", "link to fifo", "link to device"})
            QTest::newRow(kind) << kind;
    }

    // Read as no settings file at start-up, and left as it is by the
    // language switch, which writes the settings.
    void settingsThatAreNoFile()
    {
        QFETCH(QString, kind);
        const QTemporaryDir probe;
        REQUIRE_TARGET_FIXTURE(kind, probe.path());
        QString path;
        QByteArray before;
        QByteArray targetBefore;
        // Filled inside the lambda, once the path is known, yet needed after the constructor
        // returns to tell whether start-up got stuck; hence a pointer out here.
        std::unique_ptr<FileTargets::PipeWatchdog> watchdog;
        ShellFixture f([&] {
            path = QDir::current().filePath(QStringLiteral("translations/user.ini"));
            // A failing QVERIFY leaves only the lambda, not the test. The watchdog then stays
            // null, and the check after the fixture ends the test.
            QVERIFY(FileTargets::make(kind, path, QByteArray()));
            before = FileTargets::describe(path);
            // For the link kinds both ends are recorded: replacing the link would change the first
            // description, writing through it the second.
            targetBefore = FileTargets::describe(path + QStringLiteral(".target"));
            watchdog = std::make_unique<FileTargets::PipeWatchdog>(
                QStringList{path, path + QStringLiteral(".target")});
        });
        QVERIFY(watchdog);
        QVERIFY2(watchdog->stop(), "start-up waited on the settings path");
        QCOMPARE(AllData::language, 0);
        QVERIFY(f.a().chineseAction()->isChecked());

        // The first watchdog has been stopped, so the switch gets its own, started before the
        // action that might block on a pipe.
        FileTargets::PipeWatchdog switchWatchdog({path, path + QStringLiteral(".target")});
        f.a().englishAction()->trigger();
        // Work the switch has queued must run while the watchdog still watches; stopping it
        // earlier would miss a late write.
        settle();
        QVERIFY2(switchWatchdog.stop(), "the language switch waited on the settings path");
        // The switch takes effect in the window even though the choice cannot be stored.
        QCOMPARE(f.a().deviceMenu()->title(), QStringLiteral("Device(&E)"));
        QCOMPARE(FileTargets::describe(path), before);
        QCOMPARE(FileTargets::describe(path + QStringLiteral(".target")), targetBefore);
    }

    // Builds the window by hand, since a ShellFixture hands it over with the connection state
    // already in its title. The inner block destroys the window and the prompts before the
    // translators and the program state are cleared, and the old folder is current again before
    // the temporary one is removed.
    void versionTitleUntilTheFirstLanguageChange()
    {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        {
            RecordingPrompts prompts;
            std::unique_ptr<MainWindow> window = startMainWindow(*qApp);
            // No event may be processed between start-up and this check: the language change that
            // replaces the title arrives in settle().
            QCOMPARE(window->windowTitle(), QStringLiteral("Sorvanta Mirelix  V1.0.1"));
            // The preset items keep their creation texts until then.
            QCOMPARE(MainWindowAccess(window.get()).recallAction(0)->text(), QStringLiteral("1"));
            settle();
            QCOMPARE(window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (未连接)"));
            QCOMPARE(MainWindowAccess(window.get()).recallAction(0)->text(), QStringLiteral("M1"));
        }
        // Installed translators are children of the application and would go on translating in
        // later tests; deleting one also uninstalls it. findChildren() returns its own list, so
        // deleting inside the loop is fine.
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            delete t;
        resetProgramState();
        QDir::setCurrent(old);
    }

    void windowIsSizedCentredAndShown()
    {
        ShellFixture f;
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->minimumSize(), QSize(1200, 700));
        QCOMPARE(f.window->size(), QSize(1200, 700));
        // The expected place comes from the screen the window is really on, so the test holds for
        // any screen size or monitor layout.
        const QRect screen = f.window->screen()->geometry();
        QCOMPARE(f.window->pos(), centredPosition(screen, QSize(1200, 700)));
        QCOMPARE(QApplication::font().family(), QStringLiteral("微软雅黑"));
    }

    void centring_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // Half the spare room on each side: (1920 - 1200) / 2 = 360 and (1080 - 700) / 2 = 190.
        QTest::newRow("screen at the origin") << QRect(0, 0, 1920, 1080) << QSize(1200, 700)
                                              << QPoint(360, 190);
        // 721 / 2 and 381 / 2 drop their halves, giving 360 and 190 again.
        QTest::newRow("odd difference truncates")
            << QRect(0, 0, 1921, 1081) << QSize(1200, 700) << QPoint(360, 190);
        // The screen's own corner is added: 1920 + 360 = 2280.
        QTest::newRow("second monitor to the right")
            << QRect(1920, 0, 1920, 1080) << QSize(1200, 700) << QPoint(2280, 190);
        // Negative origins work the same way: -1280 + 80 / 2 = -1240, and 200 + 324 / 2 = 362.
        QTest::newRow("monitor left of and below the first")
            << QRect(-1280, 200, 1280, 1024) << QSize(1200, 700) << QPoint(-1240, 362);
        // Plain centring would give (-200, -50); each negative offset becomes 0.
        QTest::newRow("smaller screen keeps the title bar on it")
            << QRect(0, 0, 800, 600) << QSize(1200, 700) << QPoint(0, 0);
        // The limit is this screen's corner, not the desktop's origin: x stays at 1920 and y at
        // 100.
        QTest::newRow("smaller second screen") << QRect(1920, 100, 1024, 600) << QSize(1200, 700)
                                               << QPoint(1920, 100);
        // Each axis is limited separately: x would be -88 and becomes 0, while y is still centred
        // at 190.
        QTest::newRow("narrower only") << QRect(0, 0, 1024, 1080) << QSize(1200, 700)
                                       << QPoint(0, 190);
    }

    void centring()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(centredPosition(screen, window), expected);
    }

    // Qt reads a style sheet when it polishes the widget, and a type button's
    // again when a type change restyles it: every page shown, every band's
    // type changed.
    void styleSheetsReadWithoutWarnings()
    {
        // Installed before the fixture, because building and showing the window already reads
        // style sheets. The fixture goes before the result is checked, so warnings during its
        // teardown count too.
        const CssWarnings warnings;
        {
            ShellFixture f;
            f.a().volumeAction()->trigger();
            auto *tabs = f.a().homeWindow()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                // Buttons on a page that is not shown fail the isVisible() test below, so the page
                // change has to be complete first.
                settle();
                QWidget *page = tabs->widget(i);
                int typeButtons = 0;
                // One of the two clicks changes the band's type, whichever it had.
                for (const char *type : {"toolButton_LS", "toolButton_HS"}) {
                    for (QToolButton *b : page->findChildren<QToolButton *>()) {
                        if (b->objectName().startsWith(QLatin1String(type)) && b->isVisible()) {
                            b->click();
                            ++typeButtons;
                        }
                    }
                }
                // Without this, a renamed button would leave nothing to click and the test would
                // pass without restyling anything.
                QVERIFY2(typeButtons > 0, qPrintable(tabs->tabText(i)));
                page->grab();
            }
            // Widgets that were never shown have not been polished, so their style sheets are
            // still unread; this forces it.
            for (QWidget *w : f.window->findChildren<QWidget *>())
                w->ensurePolished();
            f.window->grab();
            f.a().systemWindows()->grab();
        }
        // value(0) gives an empty string for an empty list, where at(0) would be out of range.
        QVERIFY2(warnings.seen().isEmpty(),
                 qPrintable(QStringLiteral("%1 warnings, the first: %2")
                                .arg(warnings.seen().size())
                                .arg(warnings.seen().value(0))));
    }

    void buildDateIsTheCompileDate()
    {
        const QString date = buildDateString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$")).match(date).hasMatch(),
                 qPrintable(date));
        // __DATE__ pads a one-digit day with a second space, which simplified() removes so that
        // "d" matches. The month is an English abbreviation whatever the system's language, hence
        // the English locale.
        const QDate compiled = QLocale(QLocale::English)
                                   .toDate(QStringLiteral(__DATE__).simplified(),
                                           QStringLiteral("MMM d yyyy"));
        QCOMPARE(date, compiled.toString(QStringLiteral("yyyy.MM.dd")));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
