// The menus in both languages, what their items trigger while no device is
// connected, the language switch and the panel lock without a device.

#include "DeviceShell.h"

#include <QActionGroup>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>

namespace {

// Every menu title and item, in menu-bar order.
QStringList texts(MainWindowAccess &a)
{
    // The order of these entries is the contract with chineseTexts() and englishTexts(): 4 + 8 + 2
    // + 8 + 12 = 34 strings, compared position by position. An item added to a menu has to be
    // added at the same place in all three lists.
    QStringList out;
    out << a.deviceMenu()->title() << a.connectAction()->text() << a.disconnectAction()->text()
        << a.storeMenu()->title();
    // Preset actions are numbered from 0 while their labels start at 1, so storeAction(0) is
    // expected to read "M1" and storeAction(7) "M8".
    for (int i = 0; i < 8; ++i)
        out << a.storeAction(i)->text();
    out << a.storeToPcAction()->text() << a.recallMenu()->title();
    for (int i = 0; i < 8; ++i)
        out << a.recallAction(i)->text();
    out << a.loadFromPcAction()->text() << a.languageMenu()->title() << a.chineseAction()->text()
        << a.englishAction()->text() << a.settingMenu()->title()
        << a.restoreFactoryAction()->text() << a.volumeAction()->text()
        << a.panelLockMenu()->title() << a.unlockAction()->text() << a.lockAction()->text()
        << a.aboutAction()->text() << a.updateAction()->text();
    return out;
}

// The preset names carry no translatable words, so both expected lists splice in this same
// constant, once for storing and once for recalling.
const QStringList kPresets = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};

// Expected result of texts() in Chinese. The last item of the recall menu reads "PC" in both
// languages, while its counterpart in the storage menu is translated.
QStringList chineseTexts()
{
    return QStringList{"设备(&E)", "连接(&C)", "断开(&D)", "存储(&M)"} + kPresets
           + QStringList{"电脑...", "调用(&T)"} + kPresets
           + QStringList{"PC",       "语言(&L)",         "中文(&C)",     "英文(&E)",
                         "设置(&S)", "恢复出厂设置(&R)", "音量设置(&S)", "面板锁定(&L)",
                         "打开",     "关闭",             "帮助(&A)",     "更新(&U)"};
}

// Expected result of texts() in English. The mnemonics in brackets are part of the compared text,
// so a changed shortcut letter fails the test just as a changed word does.
QStringList englishTexts()
{
    return QStringList{"Device(&E)", "Connect(&C)", "Disconnect(&D)", "Storage(&M)"} + kPresets
           + QStringList{"Computer...", "Call(&T)"} + kPresets
           + QStringList{"PC",          "Language(&L)",        "Chinese(&C)",
                         "English(&E)", "Setting(&S)",         "Restore Factory(&R)",
                         "Setting Vol(&S)", "Panel Lock(&L)",  "ON",
                         "OFF",         "About(&A)",           "Update(&U)"};
}

// Labels of a widget tree that still show Chinese.
int chineseLabels(QWidget *root)
{
    int n = 0;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        for (QChar c : label->text()) {
            // This range is the main block of Chinese characters. Full-width punctuation such as
            // "：" (U+FF1A) lies outside it, so a label that keeps only such a colon after
            // translation is not counted.
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) {
                ++n;
                // One Chinese character is enough: leaving the inner loop here makes the result a
                // number of labels, not of characters.
                break;
            }
        }
    }
    return n;
}

} // namespace

// Each test builds its own ShellFixture, so menus, check marks and recorded prompts start fresh. A
// fixture built without an argument is expected to come up in Chinese. AllData is static and is
// read and written directly, so it is reached without going through the fixture.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the registration is in place for every
    // fixture built later.
    void initTestCase() { registerLinkMetaTypes(); }

    void menuBarOrder()
    {
        ShellFixture f;
        // A menu appears in the bar as its menuAction(), so the five menus are compared through
        // that action. The last two entries are plain actions that sit in the bar without a menu.
        const QList<QAction *> bar = f.window->menuBar()->actions();
        QCOMPARE(bar.size(), 7);
        QCOMPARE(bar.at(0), f.a().deviceMenu()->menuAction());
        QCOMPARE(bar.at(1), f.a().storeMenu()->menuAction());
        QCOMPARE(bar.at(2), f.a().recallMenu()->menuAction());
        QCOMPARE(bar.at(3), f.a().languageMenu()->menuAction());
        QCOMPARE(bar.at(4), f.a().settingMenu()->menuAction());
        QCOMPARE(bar.at(5), f.a().aboutAction());
        QCOMPARE(bar.at(6), f.a().updateAction());
        // The panel lock is a submenu, not a bar entry: it is the third item inside the settings
        // menu.
        QCOMPARE(f.a().settingMenu()->actions().at(2), f.a().panelLockMenu()->menuAction());
    }

    void textsInBothLanguages()
    {
        ShellFixture f;
        QCOMPARE(texts(f.a()), chineseTexts());
        f.a().englishAction()->trigger();
        settle();
        QCOMPARE(texts(f.a()), englishTexts());
        // Going back to Chinese is checked too, since the first comparison only proves the texts
        // the window started with, not that a switch can restore them.
        f.a().chineseAction()->trigger();
        settle();
        QCOMPARE(texts(f.a()), chineseTexts());
    }

    void checkMarksAndGroups()
    {
        ShellFixture f;
        for (int i = 0; i < 8; ++i) {
            QVERIFY(f.a().recallAction(i)->isCheckable());
            QVERIFY(f.a().storeAction(i)->isCheckable());
            // Exclusive groups let Qt clear the previous preset's mark when another one is
            // checked.
            QVERIFY(f.a().recallAction(i)->actionGroup()->isExclusive());
            QVERIFY(f.a().storeAction(i)->actionGroup()->isExclusive());
        }
        // Storing and recalling need separate groups; in a shared one, marking a preset in one
        // menu would clear the mark in the other.
        QVERIFY(f.a().recallAction(0)->actionGroup() != f.a().storeAction(0)->actionGroup());
        QVERIFY(!f.a().loadFromPcAction()->isCheckable());
        QVERIFY(!f.a().storeToPcAction()->isCheckable());
        QVERIFY(!f.a().connectAction()->isCheckable());
        // The language and lock items are checkable but belong to no group, so Qt does not keep
        // them exclusive. The program has to set both marks of a pair itself, which
        // choosingTheActiveLanguageAgain and panelLockWithoutADevice rely on.
        QVERIFY(f.a().chineseAction()->isCheckable() && !f.a().chineseAction()->actionGroup());
        QVERIFY(f.a().unlockAction()->isChecked() && !f.a().unlockAction()->actionGroup());
        QVERIFY(!f.a().lockAction()->isChecked() && !f.a().lockAction()->actionGroup());
    }

    void languageSwitchResetsEveryWindow()
    {
        ShellFixture f;
        HomeWindow *home = f.a().homeWindow();
        auto *tabs = home->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("音乐"));
        const QStringList pages = {"widget_Mus", "widget_Mic", "widget_Eff", "widget_Cen",
                                   "widget_Sub", "widget_Sur", "widget_Main"};
        // Chinese labels per page before the switch, kept as the baseline for the comparison after
        // it.
        QHash<QString, int> chineseBefore;
        for (const QString &name : pages)
            chineseBefore[name] = chineseLabels(home->findChild<QWidget *>(name));

        f.a().englishAction()->trigger();
        settle();
        QCOMPARE(AllData::language, 1);
        // The choice must also reach the stored settings, as "1" for English and "0" for Chinese.
        // These are the same values other tests write beforehand to pick the starting language.
        QCOMPARE(f.storedSetting(QStringLiteral("language")), QStringLiteral("1"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (Disconnected)"));
        QStringList tabTexts;
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts << tabs->tabText(i);
        QCOMPARE(tabTexts, (QStringList{"MUSIC", "MIC", "EFF", "CEN", "SUB", "SUR", "MAIN"}));
        QCOMPARE(home->findChild<QLabel *>(QStringLiteral("label_MusVol"))->text(),
                 QStringLiteral("MUSIC"));
        QCOMPARE(f.a().systemWindows()->findChild<QLabel *>(QStringLiteral("label_Vol"))->text(),
                 QStringLiteral("Manage Vol"));
        QCOMPARE(f.a().systemWindows()
                     ->findChild<QLabel *>(QStringLiteral("label_MusMaxVol_N"))
                     ->text(),
                 QStringLiteral("Mus Max Vol:"));
        // The count has to fall on each page but need not reach zero, so labels that stay Chinese
        // are tolerated. Because the comparison is strict, a page without any Chinese label at the
        // start would fail. The "Gain:" label then proves that a known text was really translated.
        for (const QString &name : pages) {
            QWidget *page = home->findChild<QWidget *>(name);
            QVERIFY2(chineseLabels(page) < chineseBefore[name], qPrintable(name));
            bool gain = false;
            for (QLabel *label : page->findChildren<QLabel *>())
                gain = gain || label->text() == QStringLiteral("Gain:");
            QVERIFY2(gain, qPrintable(name));
        }

        f.a().chineseAction()->trigger();
        settle();
        // The same window is switched back, so the stored value, a tab title and a label must all
        // return to Chinese without a restart.
        QCOMPARE(f.storedSetting(QStringLiteral("language")), QStringLiteral("0"));
        QCOMPARE(tabs->tabText(6), QStringLiteral("主输出"));
        QCOMPARE(home->findChild<QLabel *>(QStringLiteral("label_EffVol"))->text(),
                 QStringLiteral("效果"));
    }

    void choosingTheActiveLanguageAgain()
    {
        ShellFixture f;
        // Baseline for the check below: choosing the active language again must not leave an
        // additional translator under the application object. Only translators that descend from
        // qApp are counted.
        const int translators = qApp->findChildren<QTranslator *>().size();
        // The click toggles its own check mark off first.
        f.a().chineseAction()->trigger();
        settle();
        // With no action group to hold the mark, the handler has to check the item again after the
        // click has cleared it.
        QVERIFY(f.a().chineseAction()->isChecked());
        QVERIFY(!f.a().englishAction()->isChecked());
        QCOMPARE(f.storedSetting(QStringLiteral("language")), QStringLiteral("0"));
        QCOMPARE(qApp->findChildren<QTranslator *>().size(), translators);
        QCOMPARE(f.a().connectAction()->text(), QStringLiteral("连接(&C)"));
    }

    void itemsWithoutADevice()
    {
        ShellFixture f;
        // One ordinary serial port is listed, yet connecting is expected to report that no device
        // was found: the list being non-empty is not enough.
        setPortListFunc([] { return QList<PortEntry>{{"ttyS0", "Communications Port"}}; });
        f.a().connectAction()->trigger();
        f.a().disconnectAction()->trigger();
        f.a().restoreFactoryAction()->trigger();
        f.a().storeAction(2)->trigger();
        f.a().recallAction(4)->trigger();
        f.a().storeToPcAction()->trigger();
        f.a().loadFromPcAction()->trigger();
        QTest::qWait(600); // a disconnection would have shown its box by now
        // Seven items were triggered but six boxes are expected, because disconnecting without a
        // connection is silent. The first text belongs to the connect item, the other five to the
        // items that need a link, in the order they were triggered.
        QCOMPARE(f.prompts.texts(),
                 (QStringList{"未找到设备!", "网络未连接!", "网络未连接!", "网络未连接!",
                              "网络未连接!", "网络未连接!"}));
        const QStringList titles = {"提示", "Morvalets  Zipra", "Sorvanta Mirelix",
                                    "Sorvanta Mirelix", "Sorvanta Mirelix", "Sorvanta Mirelix"};
        // The titles run parallel to the texts above, so entry i describes the same box in both
        // lists. Each box must also have the main window as its parent and offer a single OK
        // button.
        for (int i = 0; i < titles.size(); ++i) {
            const PromptRecord &r = f.prompts.records.at(i);
            QCOMPARE(r.kind, QStringLiteral("information"));
            QCOMPARE(r.title, titles.at(i));
            QCOMPARE(r.parent.data(), static_cast<QWidget *>(f.window.get()));
            QCOMPARE(r.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // A refused preset click leaves no mark behind.
        for (int i = 0; i < 8; ++i) {
            // Triggering a checkable action checks it before the handler can refuse, so the
            // refusal has to take the mark off again.
            QVERIFY(!f.a().storeAction(i)->isChecked());
            QVERIFY(!f.a().recallAction(i)->isChecked());
        }
        // Nothing may be left in the port queue by the refused items.
        QVERIFY(f.a().portQueue().isEmpty());
    }

    void boxesInEnglish()
    {
        // The language is stored through the fixture's callback, so this window starts in English
        // instead of being switched to it, and the boxes are checked without any language click.
        ShellFixture f([] { writeLanguage(QStringLiteral("1")); });
        // Here the port list is empty, unlike the single ordinary port in itemsWithoutADevice;
        // both cases end in the same "no device" answer.
        setPortListFunc([] { return QList<PortEntry>(); });
        f.a().connectAction()->trigger();
        f.a().recallAction(0)->trigger();
        QCOMPARE(f.prompts.texts(), (QStringList{"No device!", "Network connection down!"}));
        QCOMPARE(f.prompts.records.at(0).title, QStringLiteral("Hint"));
        QCOMPARE(f.prompts.records.at(1).title, QStringLiteral("Sorvanta Mirelix"));
    }

    void aboutBoxInBothLanguages()
    {
        ShellFixture f;
        f.a().aboutAction()->trigger();
        f.a().englishAction()->trigger();
        settle();
        f.a().aboutAction()->trigger();
        QCOMPARE(f.prompts.records.size(), 2);
        for (const PromptRecord &r : f.prompts.records) {
            // "exec" marks a box that was built as an object and run, as opposed to the
            // "information" kind recorded in itemsWithoutADevice.
            QCOMPARE(r.kind, QStringLiteral("exec"));
            QCOMPARE(r.title, QStringLiteral("关于"));
            QCOMPARE(r.parent.data(), static_cast<QWidget *>(f.window.get()));
        }
        // Record 0 was taken before the language switch and record 1 after it, so the two texts
        // compare the same box in each language.
        QCOMPARE(f.prompts.records.at(0).text,
                 QStringLiteral("版本：V1.0.1\n\n型号：Sorvanta Mirelix \n\n日期：2024.11.29"));
        QCOMPARE(f.prompts.records.at(1).text,
                 QStringLiteral("Version:V1.0.1\n\nModel:Sorvanta Mirelix \n\n日期：2024.11.29"));
    }

    void volumeSubWindowComesBackCentred()
    {
        ShellFixture f;
        QMdiSubWindow *sub = f.a().volumeSubWindow();
        // The sub-window exists from the start but joins the area only when the volume item is
        // triggered.
        QVERIFY(!f.a().mdiArea()->subWindowList().contains(sub));
        // The value is changed in the parameter block before the page opens, so the field can show
        // 61 only if opening the page fills it from there.
        AllData::params.channels[0].maxVolume = 61;
        f.a().volumeAction()->trigger();
        QVERIFY(f.a().mdiArea()->subWindowList().contains(sub));
        QVERIFY(sub->isVisible());
        QCOMPARE(sub->size(), QSize(500, 300));
        QCOMPARE(sub->geometry().center(), f.a().mdiArea()->geometry().center());
        QCOMPARE(f.a().systemWindows()->windowTitle(), QStringLiteral("音量设置"));
        QCOMPARE(f.a().systemWindows()->numToLineEdit(0)->text(), QStringLiteral("61"));

        QVERIFY(sub->close());
        QVERIFY(!f.a().mdiArea()->subWindowList().contains(sub));
        // Closing takes the sub-window out of the area and leaves it without a parent, but does
        // not destroy it: the same pointer is shown again below. While it is closed, no QObject
        // parent will delete it.
        QVERIFY(sub->parent() == nullptr);

        // A second value, different from the 61 still in the field, proves that each opening
        // refills the page and not just the first.
        AllData::params.channels[0].maxVolume = 42;
        f.a().volumeAction()->trigger();
        QVERIFY(f.a().mdiArea()->subWindowList().contains(sub));
        QCOMPARE(sub->size(), QSize(500, 300));
        QCOMPARE(sub->geometry().center(), f.a().mdiArea()->geometry().center());
        QCOMPARE(f.a().systemWindows()->numToLineEdit(0)->text(), QStringLiteral("42"));
    }

    // The sub-window shows the page's title, which follows the language as
    // the page's labels do, whether the switch comes while the page is open
    // or closed.
    void volumeSubWindowTitleInBothLanguages()
    {
        ShellFixture f;
        QMdiSubWindow *sub = f.a().volumeSubWindow();
        const QString chinese = QStringLiteral("音量设置");
        const QString english = QStringLiteral("Setting Vol");
        // Triggers a language item and lets the window settle, so that the titles are read after
        // the switch has taken effect.
        auto choose = [](QAction *language) {
            language->trigger();
            settle();
        };
        f.a().volumeAction()->trigger();
        QCOMPARE(sub->windowTitle(), chinese);
        choose(f.a().englishAction());
        QCOMPARE(sub->windowTitle(), english);
        choose(f.a().chineseAction());
        QCOMPARE(sub->windowTitle(), chinese);
        choose(f.a().englishAction());
        QCOMPARE(sub->windowTitle(), english);

        // From here on the switches come while the sub-window is closed and outside the area. The
        // title was English at closing, so reading Chinese after reopening shows that the switch
        // reached the hidden page.
        QVERIFY(sub->close());
        choose(f.a().chineseAction());
        f.a().volumeAction()->trigger();
        QCOMPARE(sub->windowTitle(), chinese);
        QVERIFY(sub->close());
        choose(f.a().englishAction());
        f.a().volumeAction()->trigger();
        QCOMPARE(sub->windowTitle(), english);
        QCOMPARE(f.a().systemWindows()->findChild<QLabel *>(QStringLiteral("label_Vol"))->text(),
                 QStringLiteral("Manage Vol"));
    }

    // Qt words the title-bar menu once, as the sub-window is built, which is
    // before start-up installs Qt's Chinese catalogue: its items follow the
    // language at the start and at every switch, open or closed.
    void volumeSubWindowMenuInBothLanguages_data()
    {
        // The stored setting to start with: "0" for Chinese, "1" for English.
        QTest::addColumn<QString>("stored");
        QTest::newRow("starts in Chinese") << QStringLiteral("0");
        QTest::newRow("starts in English") << QStringLiteral("1");
    }

    void volumeSubWindowMenuInBothLanguages()
    {
        QFETCH(QString, stored);
        // The Chinese item texts come from Qt's own catalogue, not from the program's. Without
        // that file they cannot appear, so the test is skipped, not failed.
        if (!QFileInfo::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath)
                               + QStringLiteral("/qtbase_zh_CN.qm")))
            QSKIP("Qt's Chinese catalogue is not installed (qttranslations5-l10n)");
        ShellFixture f([&stored] { writeLanguage(stored); });
        QMdiSubWindow *sub = f.a().volumeSubWindow();
        // Reads the menu afresh at each call, so every comparison sees the current wording.
        // Separators are left out because they carry no text to compare.
        auto items = [sub] {
            QStringList out;
            for (QAction *item : sub->systemMenu()->actions()) {
                if (!item->isSeparator())
                    out << item->text();
            }
            return out;
        };
        const QStringList chinese = {"恢复(&R)",   "移动(&M)", "大小(&S)", "最小化(&N)",
                                     "最大化(&X)", "置顶(&T)", "关闭(&C)"};
        // These are the source texts built into Qt, which show when no Chinese catalogue is in
        // force.
        const QStringList english = {"&Restore",  "&Move",        "&Size", "Mi&nimize",
                                     "Ma&ximize", "Stay on &Top", "&Close"};
        // Checked before any click, so this covers start-up alone: the menu must already match the
        // stored language.
        QCOMPARE(items(), stored == QLatin1String("0") ? chinese : english);
        f.a().volumeAction()->trigger();
        // In the row that starts in English this chooses the active language again, and the
        // wording must survive that as well.
        f.a().englishAction()->trigger();
        settle();
        QCOMPARE(items(), english);
        f.a().chineseAction()->trigger();
        settle();
        QCOMPARE(items(), chinese);
        QVERIFY(sub->close());
        // The switch comes while the sub-window is closed; the items are read only after it has
        // been opened again.
        f.a().englishAction()->trigger();
        settle();
        f.a().volumeAction()->trigger();
        QCOMPARE(items(), english);
    }

    void panelLockWithoutADevice()
    {
        ShellFixture f;
        f.a().lockAction()->trigger();
        QCOMPARE(AllData::params.panelLock, uint8_t(1));
        // The lock disables the pages and the menus that could change or replace settings, along
        // with the about item.
        QVERIFY(!f.a().homeWindow()->isEnabled());
        QVERIFY(!f.a().systemWindows()->isEnabled());
        QVERIFY(!f.a().storeMenu()->menuAction()->isEnabled());
        QVERIFY(!f.a().recallMenu()->menuAction()->isEnabled());
        QVERIFY(!f.a().languageMenu()->menuAction()->isEnabled());
        QVERIFY(!f.a().aboutAction()->isEnabled());
        QVERIFY(!f.a().restoreFactoryAction()->isEnabled());
        QVERIFY(!f.a().volumeAction()->isEnabled());
        // What leads to unlocking must stay usable: the settings menu, the panel lock submenu
        // inside it and the lock button. The device menu and the update item also stay enabled.
        QVERIFY(f.a().deviceMenu()->menuAction()->isEnabled());
        QVERIFY(f.a().settingMenu()->menuAction()->isEnabled());
        QVERIFY(f.a().panelLockMenu()->menuAction()->isEnabled());
        QVERIFY(f.a().updateAction()->isEnabled());
        QVERIFY(f.a().lockButton()->isEnabled());
        QVERIFY(f.a().lockAction()->isChecked());
        QVERIFY(!f.a().unlockAction()->isChecked());
        QVERIFY(!f.a().lockButton()->icon().isNull());

        // Choosing the lock in force only puts its check mark back.
        f.a().lockAction()->trigger();
        QVERIFY(f.a().lockAction()->isChecked());
        QCOMPARE(AllData::params.panelLock, uint8_t(1));

        // Unlocking has to undo both halves of the lock, the flag in the parameter block and the
        // disabled widgets, and move the check mark back.
        f.a().unlockAction()->trigger();
        QCOMPARE(AllData::params.panelLock, uint8_t(0));
        QVERIFY(f.a().homeWindow()->isEnabled());
        QVERIFY(f.a().aboutAction()->isEnabled());
        QVERIFY(f.a().unlockAction()->isChecked());
        QVERIFY(!f.a().lockAction()->isChecked());
        f.a().unlockAction()->trigger();
        QVERIFY(f.a().unlockAction()->isChecked());
        // Unlike the items that need a link, locking and unlocking without a device show no box at
        // all.
        QVERIFY(f.prompts.records.isEmpty());
    }

    void lockButtonFollowsTheWindowWidth_data()
    {
        QTest::addColumn<bool>("english");
        for (bool english : {false, true})
            QTest::newRow(english ? "English" : "Chinese") << english;
    }

    // The lock button stands at the middle of the menu bar where the menu
    // titles end before it, and just after the last title where they reach
    // past it: in either language it hides no title, at any width, and it
    // moves with a switch of language.
    void lockButtonFollowsTheWindowWidth()
    {
        QFETCH(bool, english);
        ShellFixture f;
        QMenuBar *bar = f.window->menuBar();
        // Collects over several calls of placed() whether the titles ever reached past the middle;
        // the lambda updates it by reference.
        bool pastTheMiddle = false;
        // A failing check inside this lambda returns from the lambda only, not from the test. That
        // is why QTest::currentTestFailed() is asked after a call that more steps follow.
        const auto placed = [&](const QString &when) {
            const int h = bar->height();
            QCOMPARE(f.a().lockButton()->size(), QSize(h, h));
            const QRect button = f.a().lockButton()->geometry();
            int titlesEnd = 0;
            for (QAction *title : bar->actions()) {
                const QRect place = bar->actionGeometry(title);
                QVERIFY2(!button.intersects(place),
                         qPrintable(QStringLiteral("%1: the button at %2 hides part of \"%3\"")
                                        .arg(when)
                                        .arg(button.x())
                                        .arg(title->text())));
                // x plus width gives the first free pixel after a title; QRect::right() would be
                // one less and let the button overlap the last column.
                titlesEnd = qMax(titlesEnd, place.x() + place.width());
            }
            const int middle = f.a().mdiArea()->width() / 2 - 10;
            pastTheMiddle = pastTheMiddle || titlesEnd > middle;
            // The larger of the two positions wins. With an area 1300 wide the middle is 1300 / 2
            // - 10 = 640: titles ending at 500 put the button at 640, titles ending at 700 put it
            // at 700.
            QCOMPARE(button.topLeft(), QPoint(qMax(middle, titlesEnd), 0));
            QVERIFY(button.right() < bar->width());
        };
        f.window->resize(f.window->minimumSize());
        settle();
        if (english) {
            f.a().englishAction()->trigger();
            settle();
            placed(QStringLiteral("in English")); // the same size: the titles alone moved it
            if (QTest::currentTestFailed())
                return;
        }
        // The list ends with the minimum size, so the button must also move back when the window
        // shrinks, and the return to Chinese below happens at the narrowest width.
        for (const QSize &size : {QSize(1300, 760), QSize(1500, 800), QSize(1920, 1000),
                                  f.window->minimumSize()}) {
            f.window->resize(size);
            settle();
            placed(QStringLiteral("%1 wide").arg(size.width()));
            if (QTest::currentTestFailed())
                return;
        }
        // The English titles reach past the middle of the smallest window.
        QCOMPARE(pastTheMiddle, english);
        if (english) {
            f.a().chineseAction()->trigger();
            settle();
            // Cleared so that the last check judges only the Chinese titles, not the English ones
            // measured before.
            pastTheMiddle = false;
            placed(QStringLiteral("back in Chinese"));
            QVERIFY(!pastTheMiddle);
        }
    }

    void updateDialogWhileNotConnected()
    {
        ShellFixture f;
        f.a().updateAction()->trigger();
        QCOMPARE(f.prompts.records.size(), 1);
        QCOMPARE(f.prompts.records.at(0).kind, QStringLiteral("exec"));
        // The dialog is expected to run without a parent, unlike the about box, whose parent is
        // the main window.
        QVERIFY(!f.prompts.records.at(0).hadParent);
        // Gone once it is closed.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!w->inherits("UpdateDialog"));
    }

    void updateRefusedWhileConnected()
    {
        // The ports are declared before the fixture, so they are destroyed after it and the window
        // shuts down while its emulated device still exists.
        EmulatedPorts ports;
        ports.add();
        ShellFixture f;
        QVERIFY(connectDevice(f));
        // Connecting shows a box of its own; clearing the records makes the refusal the only one
        // counted below.
        f.prompts.clear();
        f.a().updateAction()->trigger();
        QCOMPARE(f.prompts.records.size(), 1);
        QCOMPARE(f.prompts.records.at(0).title, QStringLiteral("更新"));
        QCOMPARE(f.prompts.records.at(0).text, QStringLiteral("请先断开设备后再更新！"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
