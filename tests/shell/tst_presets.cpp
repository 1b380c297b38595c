// Presets in the device and in files, the factory reset and the panel lock,
// against the emulator.

#include "DeviceShell.h"

#include <QSlider>

#include "FileTargets.h"
#include "PlainFile.h"
#include "ReadRights.h"
#include "Protocol.h"

#include <QDirIterator>
#include <QFile>
#include <QFileDialog>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The byte that carries the centre channel's volume. The tests give it a value of its own in each
// preset or file, so that a look at this byte tells which body arrived.
constexpr int kCentreLevel = 144; // of the 276-byte body
// Comparisons of stored presets stop in front of this byte: the bytes from here on hold the lock
// and, at the end, the preset number, which storing itself changes.
constexpr int kLockByte = 273;
constexpr int kPresetByte = 275;

// Opening for writing cuts an existing file to nothing first. True means that open succeeded and
// the full length was accepted; the file is closed as the function returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, which then fails a comparison with the 276
// bytes expected.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files below a folder, by their paths relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList out;
    // Hidden and system entries are listed as well, so a temporary file with a leading dot, or a
    // pipe, left behind by a save would show up in the result.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // A directory is read in no fixed order; sorting makes the list comparable.
    out.sort();
    return out;
}

// Qt's own question, as Qt's Chinese catalogue words it.
QString replaceQuestion(const QString &fileName)
{
    // Takes the bare file name, without its folder, as the question shows it.
    return fileName + QStringLiteral(" 已存在。\n您想要替换它吗？");
}

} // namespace

// Runs the program's window against an emulated device that lives in the same thread. The tests
// click menu actions and compare four views of one state: the block in AllData, the widgets, the
// recorded boxes and what the device received or holds. Since the device is served by the same
// event loop, nothing reaches it while a test runs straight on; each wait is what lets it act.
class TestPresets : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    std::unique_ptr<EmulatedPorts> ports;
    // Obtained from ports in init and not deleted here; it is of use as long as ports stands.
    DeviceEmulator *device = nullptr;

    // Gives the checked entries as preset numbers from 1, while the actions count from 0:
    // recallAction(2) checked gives {3}. A list, and not one number, so that two marks at once or
    // none are caught as well.
    QList<int> checked(bool recall) const
    {
        QList<int> out;
        for (int i = 0; i < 8; ++i) {
            QAction *a = recall ? f->a().recallAction(i) : f->a().storeAction(i);
            if (a->isChecked())
                out << i + 1;
        }
        return out;
    }

    // What the window shows of the lock and the current preset.
    void showsLock(bool locked, int preset)
    {
        // A failing QCOMPARE leaves this helper and not the test that called it, so callers look
        // at QTest::currentTestFailed() afterwards and return themselves.
        QCOMPARE(f->a().lockAction()->isChecked(), locked);
        QCOMPARE(f->a().unlockAction()->isChecked(), !locked);
        QCOMPARE(f->a().homeWindow()->isEnabled(), !locked);
        QCOMPARE(f->a().systemWindows()->isEnabled(), !locked);
        for (QMenu *menu : {f->a().storeMenu(), f->a().recallMenu(), f->a().languageMenu()})
            QCOMPARE(menu->menuAction()->isEnabled(), !locked);
        for (QAction *item : {f->a().aboutAction(), f->a().restoreFactoryAction(),
                              f->a().volumeAction()})
            QCOMPARE(item->isEnabled(), !locked);
        const QString icon = locked ? QStringLiteral(":/img/image/Lock .png")
                                    : QStringLiteral(":/img/image/UnLock.png");
        // Icons have no comparison of their own, so both are drawn at 16 pixels and compared as
        // images.
        QCOMPARE(f->a().lockButton()->icon().pixmap(16).toImage(),
                 QIcon(icon).pixmap(16).toImage());
        // Preset 0 stands for no mark at all and expects an empty list.
        QCOMPARE(checked(true), preset ? QList<int>{preset} : QList<int>{});
    }

    // The push of the last loaded file, as the device heard it.
    QByteArray lastPush(int fromFrame) const
    {
        // A frame has four bytes in front of its command pair, so bytes 4 and 5 tell a push (6,
        // 5), and its body starts at byte 6. The loop runs on to the end to return the last push,
        // and gives an empty array if there was none from fromFrame on.
        QByteArray push;
        for (const QByteArray &frame : device->receivedFrames().mid(fromFrame)) {
            if (frame.mid(4, 2) == QByteArray("\x06\x05", 2))
                push = frame;
        }
        return push;
    }

    // The user edits music band 1 on the page.
    void editMusicGain(int gainDb)
    {
        // Goes through the page's own field, so the edit takes the same way to the block and the
        // device as a user's. The block stores it as 90 + 5 per step: 4 becomes 110, -4 becomes
        // 70.
        QWidget *music = showPage(*f, QStringLiteral("widget_Mus"));
        typeInto(music->findChild<QLineEdit *>(QStringLiteral("lineEdit_gain1")),
                 QString::number(gainDb));
    }

    using State = DeviceConnection::State;
    State stage() const { return f->a().connection()->state(); }

    QSlider *centreLevel()
    {
        // Brings the centre page to the front as a side effect, so the current tab may differ
        // after each call.
        QWidget *page = showPage(*f, QStringLiteral("widget_Cen"));
        return page->findChild<QSlider *>(QStringLiteral("horizontalSlider_Cen"));
    }

    // The line is idle and the connection rests.
    bool quiet()
    {
        QElapsedTimer t;
        t.start();
        // Starts at a count no device can have, so the first look never ends the wait. The line
        // counts as idle once two looks 300 ms apart find the same number of frames and the
        // connection in one of its two resting states. A line that is still busy after 15 s gives
        // false.
        int frames = -1;
        while (t.elapsed() < 15000) {
            QTest::qWait(300);
            const int now = device->receivedCount();
            if (now == frames && (stage() == State::Established || stage() == State::Disconnected))
                return true;
            frames = now;
        }
        return false;
    }

    // Each stage the reset can be asked in, reached with a device slow
    // enough to click in between.
    void reach(const QString &stage)
    {
        // With answers 400 ms late, the stage reached is still current when the test makes its
        // next click. The parameter hides the method of the same name, hence this->stage() below.
        device->setAnswerDelay(400);
        if (stage == QLatin1String("not connected")) {
            f->a().disconnectAction()->trigger();
            QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
            QTRY_COMPARE(this->stage(), State::Disconnected);
        } else if (stage == QLatin1String("the dump on its way")) {
            // The test starts connected, so the line has to come down before a new connection can
            // be caught waiting for its dump.
            f->a().disconnectAction()->trigger();
            QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
            QTRY_COMPARE(this->stage(), State::Disconnected);
            f->a().connectAction()->trigger();
            QTRY_COMPARE(this->stage(), State::AwaitingDump);
        } else if (stage == QLatin1String("a recalled preset on its way")) {
            f->a().recallAction(2)->trigger();
            QCOMPARE(this->stage(), State::Reading);
        } else if (stage == QLatin1String("a reset on its way")) {
            f->prompts.answers << QMessageBox::Yes;
            f->a().restoreFactoryAction()->trigger();
            QCOMPARE(this->stage(), State::Resetting);
            // Waits until the device has the reset command. The caller counts these commands next,
            // and a first one arriving after that count would be taken for the second.
            QTRY_VERIFY(device->receivedFrames().contains(frameOf(6, 6)));
        } else if (stage == QLatin1String("disconnecting")) {
            f->a().disconnectAction()->trigger();
            QCOMPARE(this->stage(), State::Disconnecting);
        }
        // Drops the boxes met on the way here, so the caller's list starts with what its own click
        // brings.
        f->prompts.clear();
    }

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    // The emulated ports come first and the window after them, so there is a device to find when
    // connectDevice runs. If a check here fails, Qt Test skips the test itself.
    void init()
    {
        ports = std::make_unique<EmulatedPorts>();
        device = ports->add();
        f = std::make_unique<ShellFixture>();
        // The files of the tests go into a folder named data, which has to exist before a save or
        // writeFile can put something there.
        QDir().mkpath(QStringLiteral("data"));
        QVERIFY(connectDevice(*f));
        // Removes the boxes of connecting; the tests read their first own box at index 0.
        f->prompts.clear();
    }

    // The window goes first, while the device its connection may still use exists.
    void cleanup()
    {
        f.reset();
        ports.reset();
    }

    void storeAndRecall_data()
    {
        QTest::addColumn<int>("slot");
        for (int n = 1; n <= 8; ++n)
            QTest::addRow("slot %d", n) << n;
    }

    void storeAndRecall()
    {
        QFETCH(int, slot);
        // The gain equals the slot number, so each slot gets contents of its own and a recall from
        // a wrong slot shows.
        editMusicGain(slot);
        QVERIFY(deviceFollows(device));
        // Taken before the click, because the store changes the current preset number in the
        // block.
        const QByteArray stored = AllData::modelToBytes();
        // The box comes at once: the device (read in this thread) has not
        // even seen the command yet.
        bool deviceHadIt = true;
        f->prompts.whileOpen = [&](const PromptRecord &r) {
            if (r.text == QStringLiteral("保存完成!"))
                deviceHadIt = device->receivedFrames().contains(frameOf(6, 4, slot));
        };
        f->a().storeAction(slot - 1)->trigger();
        QCOMPARE(f->prompts.texts(), QStringList{"保存完成!"});
        const PromptRecord box = f->prompts.records.at(0);
        QCOMPARE(box.kind, QStringLiteral("about"));
        QVERIFY(!box.hadParent);
        QCOMPARE(box.title, QStringLiteral("Sorvanta Mirelix "));
        QVERIFY(!deviceHadIt);
        QCOMPARE(int(AllData::params.userMode), slot);
        QCOMPARE(checked(false), QList<int>{slot});
        QCOMPARE(checked(true), QList<int>{slot});
        QTRY_COMPARE(device->presetSlot(slot).left(kLockByte), stored.left(kLockByte));

        // Something else, then the slot back.
        editMusicGain(-slot);
        QVERIFY(deviceFollows(device));
        // The neighbouring slot, going round at the end: 3 gives 4, 8 gives 1. It is recalled
        // first so that the second recall has something to change.
        const int other = slot % 8 + 1;
        f->a().recallAction(other - 1)->trigger();
        QCOMPARE(checked(true), QList<int>{other}); // at once
        QVERIFY(waitForBox(f->prompts, QStringLiteral("调用模式完成！")));
        f->a().recallAction(slot - 1)->trigger();
        // The count of 2 asks for the second box of this text; the first one is already on record
        // and would end the wait at once.
        QVERIFY(waitForBox(f->prompts, QStringLiteral("调用模式完成！"), 2));
        QTRY_COMPARE(device->receivedFrames().last(), frameOf(6, 3));
        QCOMPARE(int(AllData::params.userMode), slot);
        QCOMPARE(checked(true), QList<int>{slot});
        // Slot 3 was stored with a gain of 3, so 90 + 15 = 105 has to be back, and not the 75 of
        // the edit made in between.
        QCOMPARE(int(AllData::params.channels[0].bandGain[0]), 90 + 5 * slot);
        QVERIFY(deviceFollows(device));
        // The device's own body also has to name the recalled slot, not just the panel's.
        QCOMPARE(int(quint8(device->body().at(kPresetByte))), slot);
    }

    void saveAndLoadAFile()
    {
        editMusicGain(4);
        const QString path = f->dir.filePath(QStringLiteral("data/mine.fz"));
        // An older, longer file of that name is replaced whole.
        QVERIFY(writeFile(path, QByteArray(1000, 'x')));
        // The recorded prompts answer from these two queues, the file name for the dialog and the
        // button for the question, so both are filled before the click.
        f->prompts.files << path;
        f->prompts.answers << QMessageBox::Yes;
        f->a().storeToPcAction()->trigger();
        // Three prompts: the save dialog, the question about the standing file, and the notice.
        // The old file had 1000 bytes; a write over its beginning would leave 724 of them, which
        // the size check below would show.
        QCOMPARE(f->prompts.records.size(), 3);
        const PromptRecord dialog = f->prompts.records.at(0);
        QCOMPARE(dialog.kind, QStringLiteral("save"));
        QCOMPARE(dialog.title, QStringLiteral("保存数据"));
        QCOMPARE(dialog.text, QStringLiteral("data|Fenzo Files(*.fz)"));
        QCOMPARE(dialog.parent.data(), static_cast<QWidget *>(f->window.get()));
        QCOMPARE(f->prompts.records.at(1).text, replaceQuestion(QStringLiteral("mine.fz")));
        const PromptRecord done = f->prompts.records.at(2);
        QCOMPARE(done.kind, QStringLiteral("about"));
        QCOMPARE(done.text, QStringLiteral("数据保存完成!"));
        QCOMPARE(done.title, QStringLiteral("Sorvanta Mirelix "));
        QVERIFY(!done.hadParent);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray fileBytes = saved.readAll();
        QCOMPARE(fileBytes, AllData::modelToBytes());
        QCOMPARE(fileBytes.size(), 276);

        // A file with other values, volumes included: the volumes stay.
        QByteArray other = fileBytes;
        // An exclusive-or with a value other than 0 changes the byte whatever it was, so the file
        // surely differs from the panel.
        other[10] = char(quint8(other.at(10)) ^ 0x5A);
        // Bytes 263 to 271 are the nine volumes. They all get 7 here, so that any of them taken
        // from the file would stand out.
        for (int i = 263; i < 272; ++i)
            other[i] = char(7);
        const QString otherPath = f->dir.filePath(QStringLiteral("data/other.fz"));
        QVERIFY(writeFile(otherPath, other));
        const QByteArray volumes = AllData::volumesToBytes();
        f->prompts.clear();
        f->prompts.files << otherPath;
        const int framesBefore = device->receivedCount();
        f->a().loadFromPcAction()->trigger();
        QCOMPARE(f->prompts.records.at(0).kind, QStringLiteral("open"));
        QCOMPARE(f->prompts.records.at(0).title, QStringLiteral("打开数据"));
        QCOMPARE(f->prompts.records.at(0).text, QStringLiteral("data|Fenzo Files(*.fz)"));
        QCOMPARE(AllData::volumesToBytes(), volumes);
        // The panel's volumes in place of the file's, in the body's order.
        QByteArray expected = other;
        // The body expected everywhere from now on: the file's bytes with the panel's nine volumes
        // laid over them.
        expected.replace(263, 9, fileBytes.mid(263, 9));
        QCOMPARE(AllData::modelToBytes(), expected);
        // The buffer kept for the file holds the merged body as well, not the bytes as read.
        QCOMPARE(AllData::fileBuffer, expected);
        QVERIFY(waitForBox(f->prompts, QStringLiteral("数据更新完成！")));
        // Searched from the count taken before the load. The frame must equal the one built from
        // the current block, and its 276 bytes from offset 6 must be the merged body.
        const QByteArray push = lastPush(framesBefore);
        QCOMPARE(push, frameOf(6, 5));
        QCOMPARE(push.mid(6, 276), expected);
        QVERIFY(deviceFollows(device));
    }

    // The file's own volumes never reach the device, whether it keeps its
    // own on a push or takes the push whole: the push carries the panel's,
    // every other byte as the file has it.
    void aLoadedFilePushesThePanelsVolumes_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("a device that keeps its volumes") << false;
        QTest::newRow("a device that takes the push whole") << true;
    }

    void aLoadedFilePushesThePanelsVolumes()
    {
        QFETCH(bool, whole);
        device->setPushTakenWhole(whole);
        f->a().volumeAction()->trigger();
        // Row 3 is the power-on volume of the music channel, row 0 its maximum. With the master
        // set to 10 below, the three music volumes become 5, 70 and 10, all different from the
        // file's.
        typeInto(f->a().systemWindows()->numToLineEdit(3), QStringLiteral("5"));
        typeInto(f->a().systemWindows()->numToLineEdit(0), QStringLiteral("70"));
        auto *strip = f->a().homeWindow()->findChild<QWidget *>(QStringLiteral("widget_vol"));
        strip->findChild<QSlider *>(QStringLiteral("Slider_MusVol"))->setValue(10);
        QVERIFY(deviceFollows(device));
        // Cut from the whole body, so the nine bytes are in the body's own order and can be laid
        // over the file's at the same place.
        const QByteArray volumes = AllData::modelToBytes().mid(263, 9);

        QByteArray file = AllData::modelToBytes();
        // One byte outside the volumes has to change too; it proves that the file was really taken
        // and not merely ignored.
        file[kCentreLevel] = char(quint8(file.at(kCentreLevel)) ^ 0x21);
        // Nine different values, so a wrong byte in the pushed body tells which volume of the file
        // got through.
        const char fileVolumes[9] = {30, 31, 32, 60, 61, 62, 20, 21, 22};
        file.replace(263, 9, QByteArray(fileVolumes, 9));
        const QString path = f->dir.filePath(QStringLiteral("data/volumes.fz"));
        QVERIFY(writeFile(path, file));
        f->prompts.files << path;
        const int framesBefore = device->receivedCount();
        f->a().loadFromPcAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("数据更新完成！")));
        QByteArray expected = file;
        expected.replace(263, 9, volumes);
        // Compared as spaced hex text, so a failure prints bytes that can be read.
        QCOMPARE(lastPush(framesBefore).mid(6, 276).toHex(' '), expected.toHex(' '));
        QCOMPARE(AllData::modelToBytes().toHex(' '), expected.toHex(' '));
        QVERIFY(deviceFollows(device));
        QCOMPARE(f->a().systemWindows()->numToLineEdit(0)->text(), QStringLiteral("70"));

        // Connected again, the panel shows the volumes it showed.
        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        QTRY_COMPARE(stage(), State::Disconnected);
        // A new connection reads the settings back from the device. If the panel then still shows
        // 10 and the same body, the device holds these volumes itself.
        QVERIFY(connectDevice(*f));
        QCOMPARE(strip->findChild<QLineEdit *>(QStringLiteral("lineEdit_MusVol"))->text(),
                 QStringLiteral("10"));
        QCOMPARE(AllData::modelToBytes().toHex(' '), expected.toHex(' '));
    }

    // A file's lock byte and preset number show as a dump's would: locked,
    // 关闭 checked alone, pages and menus disabled, its preset checked; 打开
    // then unlocks with (6,7,0).
    void aLockedFileLocksThePanel()
    {
        // Starts from the current body, so the lock and the preset number are the two things this
        // file changes.
        QByteArray file = AllData::modelToBytes();
        file[kLockByte] = char(1);
        file[kPresetByte] = char(5);
        const QString path = f->dir.filePath(QStringLiteral("data/locked.fz"));
        QVERIFY(writeFile(path, file));
        f->prompts.files << path;
        f->a().loadFromPcAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("数据更新完成！")));
        QVERIFY(deviceFollows(device));
        QVERIFY(device->isLocked());
        QCOMPARE(int(quint8(device->body().at(kPresetByte))), 5);
        showsLock(true, 5);
        // The checks in showsLock end that helper alone; without this the test would run on after
        // a failure.
        if (QTest::currentTestFailed())
            return;

        // The lock in force: nothing changes, nothing is sent.
        const int frames = device->receivedCount();
        f->a().lockAction()->trigger();
        QTest::qWait(100);
        QCOMPARE(device->receivedCount(), frames);
        showsLock(true, 5);
        if (QTest::currentTestFailed())
            return;

        f->a().unlockAction()->trigger();
        QTRY_VERIFY(!device->isLocked());
        // The whole list since the count is compared, so the unlock must be the one frame sent,
        // with nothing from the refused lock click before it. The length 3 is given because the
        // last byte is zero, at which a plain string would end.
        QCOMPARE(device->receivedFrames().mid(frames),
                 QList<QByteArray>{AllData::envelope(QByteArray("\x06\x07\x00", 3))});
        // Unlocking frees the window but leaves the mark on preset 5.
        showsLock(false, 5);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(deviceFollows(device));
    }

    // A recalled preset whose lock byte differs from the panel's shows its
    // lock as a dump's would.
    void aRecalledLockedPresetLocksThePanel()
    {
        // The device's body with two bytes changed: lock set, number 4. Everything else stays
        // equal, so what changes on the panel comes from these two.
        QByteArray preset = device->body();
        preset[kLockByte] = char(1);
        preset[kPresetByte] = char(4);
        device->setPresetSlot(4, preset);
        f->a().recallAction(3)->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("调用模式完成！")));
        // The panel was unlocked until the recall, so a 1 here came with the preset.
        QCOMPARE(int(AllData::params.panelLock), 1);
        showsLock(true, 4);
        if (QTest::currentTestFailed())
            return;
        f->a().unlockAction()->trigger();
        QTRY_VERIFY(!device->isLocked());
        showsLock(false, 4);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(deviceFollows(device));
    }

    // Typed in the save dialog: the name saved always ends in the file
    // kind's extension, in whatever letters it was typed.
    void typedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // below data/
        QTest::newRow("no extension") << "p1" << "p1.fz";
        QTest::newRow("the file kind's") << "p1.fz" << "p1.fz";
        QTest::newRow("the file kind's in capitals") << "p1.FZ" << "p1.FZ";
        QTest::newRow("a version number") << "v1.2" << "v1.2.fz";
        QTest::newRow("a dot and a blank") << "Mr. Smith" << "Mr. Smith.fz";
        QTest::newRow("a trailing dot") << "p1." << "p1..fz";
        QTest::newRow("another extension") << "p1.bin" << "p1.bin.fz";
        QTest::newRow("through a folder with a dot") << "set.v2/p1" << "set.v2/p1.fz";
    }

    void typedNames()
    {
        // The name is handed over as typed, without a folder; the expected file lies in data, or
        // in a folder below it.
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        const QString folder = f->dir.filePath(QStringLiteral("data"));
        // The row with a dot in a folder's name needs that folder to be there; the other rows
        // leave it empty, and the file list does not show folders.
        QVERIFY(QDir(folder).mkpath(QStringLiteral("set.v2")));
        f->prompts.files << typed;
        f->a().storeToPcAction()->trigger();
        QCOMPARE(f->prompts.texts(),
                 (QStringList{"data|Fenzo Files(*.fz)", "数据保存完成!"}));
        // Comparing the complete list shows two things at once: the file exists under its final
        // name, and none was left under the name as typed.
        QCOMPARE(filesUnder(folder), QStringList{saved});
        QByteArray bytes;
        QVERIFY(PlainFile::read(folder + QLatin1Char('/') + saved, 276, bytes));
        QCOMPARE(bytes, AllData::modelToBytes());
    }

    // The question is asked about the name that is saved, never about the
    // name as typed; No keeps the file and goes back to the dialog.
    void replacingAFile_data()
    {
        QTest::addColumn<QStringList>("typed"); // in the dialog, in turn
        QTest::addColumn<QString>("existing");  // in data/, with older bytes
        QTest::addColumn<bool>("yes");          // the answer, when asked
        QTest::addColumn<QString>("saved");     // "": nothing saved
        QTest::addColumn<QStringList>("kinds"); // of the prompts, in order
        using S = QStringList;
        // With No, the save dialog returns. In the second row no further name is queued, so the
        // second dialog counts as cancelled and nothing is saved; in the third the queue still
        // holds "v1.3", which is free and saved without a question.
        QTest::newRow("its final name, replaced")
            << S{"v1.2"} << "v1.2.fz" << true << "v1.2.fz" << S{"save", "question", "about"};
        QTest::newRow("its final name, kept")
            << S{"v1.2"} << "v1.2.fz" << false << "" << S{"save", "question", "save"};
        QTest::newRow("kept, then another name")
            << S{"v1.2", "v1.3"} << "v1.2.fz" << false << "v1.3.fz"
            << S{"save", "question", "save", "about"};
        QTest::newRow("typed as it ends already") << S{"p1.FZ"} << "p1.FZ" << false << ""
                                                  << S{"save", "question", "save"};
        // The folder holds "v1.2", but the save goes to "v1.2.fz", which is not there, so no
        // question is due and the older file keeps its bytes.
        QTest::newRow("only the name as typed is there")
            << S{"v1.2"} << "v1.2" << false << "v1.2.fz" << S{"save", "about"};
    }

    void replacingAFile()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, existing);
        QFETCH(bool, yes);
        QFETCH(QString, saved);
        QFETCH(QStringList, kinds);
        const QString folder = f->dir.filePath(QStringLiteral("data"));
        // A body of the right size with contents of its own. The check below makes sure it differs
        // from the current settings, for otherwise a kept file could not be told from a replaced
        // one.
        QByteArray old(276, '\0');
        for (int i = 0; i < old.size(); ++i)
            old[i] = char(i * 13 + 5);
        QVERIFY(old != AllData::modelToBytes());
        QVERIFY(writeFile(folder + QLatin1Char('/') + existing, old));
        f->prompts.files = typed;
        // Queued for rows without a question as well, where it stays unused.
        f->prompts.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        f->a().storeToPcAction()->trigger();
        QStringList got;
        for (const PromptRecord &r : f->prompts.records)
            got << r.kind;
        QCOMPARE(got, kinds);
        if (kinds.contains(QStringLiteral("question"))) {
            const PromptRecord question = f->prompts.records.at(1);
            QCOMPARE(question.text, replaceQuestion(existing));
            QCOMPARE(question.title, QStringLiteral("保存数据"));
            // Enter keeps the file, as with the dialog's own question.
            QCOMPARE(question.defaultButton, QMessageBox::No);
            QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(question.parent.data(), static_cast<QWidget *>(f->window.get()));
        }
        if (kinds.last() == QStringLiteral("save")) // the dialog again, then cancelled
            QCOMPARE(f->prompts.records.last().text, QStringLiteral("data|Fenzo Files(*.fz)"));
        // The file that stood there remains in every row, replaced or not; a second name joins it
        // where the save went elsewhere.
        QStringList files{existing};
        if (!saved.isEmpty() && saved != existing)
            files << saved;
        files.sort();
        QCOMPARE(filesUnder(folder), files);
        // New bytes are expected in the old file where it was itself the target; in the other rows
        // it must be untouched, byte for byte.
        QCOMPARE(readFile(folder + QLatin1Char('/') + existing),
                 saved == existing ? AllData::modelToBytes() : old);
        if (!saved.isEmpty())
            QCOMPARE(readFile(folder + QLatin1Char('/') + saved), AllData::modelToBytes());
    }

    // A body has 276 bytes, so the first two rows miss it by one on each side. The later rows put
    // something at the path that is no regular file, directly or behind a link.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("275 bytes") << "short";
        QTest::newRow("277 bytes") << "long";
        QTest::newRow("empty") << "empty";
        QTest::newRow("gone before it was read") << "missing";
        for (const char *kind : {"directory", "fifo", "device", "link to directory", "link to fifo",
                                 "link to device"})
            QTest::newRow(kind) << kind;
    }

    void refusedFiles()
    {
        QFETCH(QString, kind);
        const QString path = f->dir.filePath(QStringLiteral("data/bad.fz"));
        if (kind == QStringLiteral("short"))
            QVERIFY(writeFile(path, QByteArray(275, '\1')));
        else if (kind == QStringLiteral("long"))
            QVERIFY(writeFile(path, QByteArray(277, '\1')));
        else if (kind == QStringLiteral("empty"))
            QVERIFY(writeFile(path, QByteArray()));
        else if (kind != QStringLiteral("missing")) {
            REQUIRE_TARGET_FIXTURE(kind, f->dir.path());
            QVERIFY(FileTargets::make(kind, path, QByteArray()));
        }
        // The block, the file buffer and the frame count are noted first; a refused file must
        // leave all three as they were.
        const QByteArray block = paramBytes();
        const QByteArray buffer = AllData::fileBuffer;
        const int frames = device->receivedCount();
        f->prompts.files << path;
        // Opening a pipe for reading normally blocks until someone opens it for writing. The
        // watchdog covers the path and the link's target, and its stop() tells whether the load
        // got stuck on either.
        FileTargets::PipeWatchdog watchdog({path, path + QStringLiteral(".target")});
        f->a().loadFromPcAction()->trigger();
        QVERIFY2(watchdog.stop(), "the load waited on what stands at the path");
        QCOMPARE(f->prompts.texts().last(), QStringLiteral("数据错误，请核对数据!"));
        QCOMPARE(f->prompts.records.last().title, QStringLiteral("Sorvanta Mirelix "));
        QCOMPARE(f->prompts.records.last().kind, QStringLiteral("information"));
        QCOMPARE(paramBytes(), block);
        QCOMPARE(AllData::fileBuffer, buffer);
        // A push sent in spite of the refusal would need the event loop to reach the device, so
        // the count is taken after a short wait.
        QTest::qWait(100);
        QCOMPARE(device->receivedCount(), frames);
    }

    void unreadableFile()
    {
        RUN_WITHOUT_READ_RIGHTS();
        const QString path = f->dir.filePath(QStringLiteral("data/locked.fz"));
        // The size is right, so the refusal can come from the missing read permission alone.
        QVERIFY(writeFile(path, QByteArray(276, '\1')));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        REQUIRE_UNREADABLE(path);
        const QByteArray block = paramBytes();
        f->prompts.files << path;
        f->a().loadFromPcAction()->trigger();
        QCOMPARE(f->prompts.texts().last(), QStringLiteral("数据错误，请核对数据!"));
        QCOMPARE(paramBytes(), block);
    }

    // A save works on a regular file, directly or through a link. At every other target, and in a
    // folder that does not exist, it must fail with the error box.
    void saveTargets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("works");
        QTest::newRow("a file") << "regular" << true;
        QTest::newRow("a link to a file") << "link to regular" << true;
        QTest::newRow("a missing folder") << "missing folder" << false;
        for (const char *kind : {"directory", "fifo", "device", "link to directory", "link to fifo",
                                 "link to device"})
            QTest::newRow(kind) << kind << false;
    }

    void saveTargets()
    {
        QFETCH(QString, kind);
        QFETCH(bool, works);
        const QString folder = f->dir.filePath(QStringLiteral("data"));
        QString path = folder + QStringLiteral("/x.fz");
        if (kind == QStringLiteral("missing folder"))
            path = f->dir.filePath(QStringLiteral("nowhere/x.fz"));
        else {
            REQUIRE_TARGET_FIXTURE(kind, f->dir.path());
            // Regular targets start with 300 bytes, more than a body has, so a save that left the
            // old end in place would not read back as 276 bytes.
            QVERIFY(FileTargets::make(kind, path, QByteArray(300, 'o')));
        }
        const QString target = path + QStringLiteral(".target");
        // The path and the link's target are described separately: a save through a link has to
        // change the target while the link stays, and a failed save must change neither.
        const QByteArray pathBefore = FileTargets::describe(path);
        const QByteArray targetBefore = FileTargets::describe(target);
        // The folder's entries before the save, for a comparison at the end that would show a
        // helper file left over.
        const QStringList folderBefore =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        f->prompts.files << path;
        f->prompts.answers << QMessageBox::Yes;
        FileTargets::PipeWatchdog watchdog({path, target});
        f->a().storeToPcAction()->trigger();
        QVERIFY2(watchdog.stop(), "the save waited on what stands at the path");
        // Whatever stands at the name is asked about before it is replaced.
        const bool standing = kind != QStringLiteral("missing folder");
        // Dialog, question and result where something stands at the name; without the folder
        // nothing can stand there, so the question drops out and two remain.
        QCOMPARE(f->prompts.records.size(), standing ? 3 : 2);
        if (standing)
            QCOMPARE(f->prompts.records.at(1).text, replaceQuestion(QStringLiteral("x.fz")));
        const PromptRecord box = f->prompts.records.last();
        QCOMPARE(box.title, QStringLiteral("Sorvanta Mirelix "));
        if (works) {
            QCOMPARE(box.text, QStringLiteral("数据保存完成!"));
            QByteArray saved;
            // Reads through the link where there is one, so it checks the bytes the target
            // received.
            QVERIFY(PlainFile::read(path, 276, saved));
            QCOMPARE(saved, AllData::modelToBytes());
            // A link stays a link; its file takes the bytes.
            if (kind.startsWith(QLatin1String("link")))
                QCOMPARE(FileTargets::describe(path), pathBefore);
        } else {
            QCOMPARE(box.text, QStringLiteral("数据保存中，出现未知错误!"));
            QCOMPARE(box.kind, QStringLiteral("information"));
            QCOMPARE(FileTargets::describe(path), pathBefore);
            QCOMPARE(FileTargets::describe(target), targetBefore);
        }
        // Nothing of the write is left beside the file.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 folderBefore);
    }

    void savingOnAFullDisk()
    {
        const QString folder = f->dir.filePath(QStringLiteral("data"));
        // A file system of 64 KiB is mounted over the data folder, which makes "disk full" a real
        // condition of this one folder.
        FileTargets::SmallFilesystem disk(folder, 64 * 1024);
        if (!disk.isMounted())
            FIXTURE_REFUSED(disk.error());
        const QString path = folder + QStringLiteral("/old.fz");
        QByteArray old(276, '\0');
        for (int i = 0; i < old.size(); ++i)
            old[i] = char(i * 7);
        QVERIFY(writeFile(path, old));
        // Filled after the old file is written, so that file is complete and the save finds no
        // room.
        QVERIFY(disk.fill());
        f->prompts.files << path;
        f->prompts.answers << QMessageBox::Yes;
        f->a().storeToPcAction()->trigger();
        QCOMPARE(f->prompts.texts(),
                 (QStringList{"data|Fenzo Files(*.fz)", replaceQuestion(QStringLiteral("old.fz")),
                              "数据保存中，出现未知错误!"}));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The old contents must survive the failed save. A save that emptied the file before
        // writing would lose them here.
        QCOMPARE(kept.readAll(), old);
        // The filler comes from fill(); a part-written file beside the old one would make a third
        // entry.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{".filler", "old.fz"}));
    }

    void cancelledDialogsDoNothing()
    {
        const QByteArray block = paramBytes();
        // No file name is queued, so both dialogs return as cancelled: one record each, and no
        // error box or notice after them.
        f->a().loadFromPcAction()->trigger();
        f->a().storeToPcAction()->trigger();
        QCOMPARE(f->prompts.records.size(), 2);
        QCOMPARE(paramBytes(), block);
        QVERIFY(f->prompts.texts() == (QStringList{"data|Fenzo Files(*.fz)", "data|Fenzo Files(*.fz)"}));
    }

    void factoryReset_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void factoryReset()
    {
        QFETCH(bool, yes);
        // Puts the gain at 120, so the 90 expected after the reset is a real change.
        editMusicGain(6);
        QVERIFY(deviceFollows(device));
        f->prompts.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        const int frames = device->receivedCount();
        f->a().restoreFactoryAction()->trigger();
        const PromptRecord question = f->prompts.records.at(0);
        QCOMPARE(question.kind, QStringLiteral("question"));
        QCOMPARE(question.title, QString());
        QCOMPARE(question.text, QStringLiteral("恢复出厂设置 ？"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // The flag is up as soon as the question is answered Yes, well before the device has done
        // anything, and stays down after No.
        QCOMPARE(AllData::factoryResetPending, yes);
        if (!yes) {
            QTest::qWait(200);
            QCOMPARE(device->receivedCount(), frames);
            return;
        }
        QVERIFY(waitForBox(f->prompts, QStringLiteral("恢复出厂成功！")));
        // The complete exchange: the reset command, then the request that reads the settings back.
        // No other frame may come between or after them.
        QCOMPARE(device->receivedFrames().mid(frames),
                 (QList<QByteArray>{frameOf(6, 6), frameOf(6, 2)}));
        QVERIFY(!AllData::factoryResetPending);
        QCOMPARE(int(AllData::params.channels[0].bandGain[0]), 90);
        QVERIFY(deviceFollows(device));
        // The re-read brings in a full body as connecting does, yet it must end in the reset's own
        // box and not in the one of a new connection.
        QCOMPARE(f->prompts.count(QStringLiteral("设备连接完成！")), 0);
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (已连接)"));
    }

    // The question is asked only where its Yes acts, and its Yes then acts;
    // unconnected, the box says so; busy, it is asked once the stage has
    // moved on, after the box of what moved it.
    void resetQuestionInEachStage_data()
    {
        // "atOnce" is what the click has brought when trigger() returns, "shown" the full list
        // once things settle, and "resets" whether one more reset command reaches the device.
        // Where the stage is busy, "atOnce" is empty and the question comes second in "shown".
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("resets");
        using L = QStringList;
        const L unconnected{"网络未连接!"};
        const L question{"恢复出厂设置 ？"};
        QTest::newRow("not connected") << "not connected" << unconnected << unconnected << false;
        QTest::newRow("the dump on its way")
            << "the dump on its way" << unconnected << unconnected << false;
        QTest::newRow("established") << "established" << question << question << true;
        QTest::newRow("a recalled preset on its way")
            << "a recalled preset on its way" << L{}
            << L{"调用模式完成！", "恢复出厂设置 ？"} << true;
        QTest::newRow("a reset on its way")
            << "a reset on its way" << L{} << L{"恢复出厂成功！", "恢复出厂设置 ？"} << true;
        // The title says unconnected once the box of the disconnection is up.
        QTest::newRow("disconnecting")
            << "disconnecting" << L{} << L{"连接已断开！", "网络未连接!"} << false;
    }

    void resetQuestionInEachStage()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, shown);
        QFETCH(bool, resets);
        reach(where);
        // In the row that starts during a reset, the first command is counted here already, so the
        // difference at the end covers this click alone.
        const int resetsBefore = device->receivedFrames().count(frameOf(6, 6));
        f->prompts.answers << QMessageBox::Yes;
        f->a().restoreFactoryAction()->trigger();
        QCOMPARE(f->prompts.texts(), atOnce);
        QVERIFY(waitForBox(f->prompts, shown.last(), 1, 5000));
        QCOMPARE(f->prompts.texts(), shown);
        const int unconnected = shown.indexOf(QStringLiteral("网络未连接!"));
        if (unconnected >= 0)
            QCOMPARE(f->prompts.records.at(unconnected).title, QStringLiteral("Morvalets  Zipra"));
        if (resets) {
            QCOMPARE(stage(), State::Resetting);
            // Waits for one more of these boxes than the list already has. During a reset that is
            // the second, in the other rows the first.
            QVERIFY(waitForBox(f->prompts, QStringLiteral("恢复出厂成功！"),
                               shown.count(QStringLiteral("恢复出厂成功！")) + 1, 5000));
        }
        // Leaves time for a command that should not be sent to arrive, before the count is
        // compared.
        QTest::qWait(500);
        QCOMPARE(device->receivedFrames().count(frameOf(6, 6)) - resetsBefore, resets ? 1 : 0);
    }

    // While a recalled preset or the reset's re-read is on its way, an edit
    // waits and goes out once it is in, built from what it brought; the
    // commands clicked meanwhile are carried out then, as if clicked then,
    // their boxes after the read's. The device and the page then agree.
    void whileABodyIsOnItsWay_data()
    {
        QTest::addColumn<bool>("recall");
        QTest::newRow("a recalled preset") << true;
        QTest::newRow("the reset's re-read") << false;
    }

    void whileABodyIsOnItsWay()
    {
        QFETCH(bool, recall);
        // The preset gets a centre level of 33 and no lock. The edit below sets 55, so the final
        // value tells whether the read or the edit won.
        QByteArray preset = device->body();
        preset[kCentreLevel] = char(33);
        preset[kLockByte] = char(0);
        device->setPresetSlot(3, preset);
        device->setAnswerDelay(300);
        if (recall) {
            f->a().recallAction(2)->trigger();
            QCOMPARE(stage(), State::Reading);
        } else {
            f->prompts.answers << QMessageBox::Yes;
            f->a().restoreFactoryAction()->trigger();
            QCOMPARE(stage(), State::Resetting);
        }
        f->prompts.clear();
        // The command is out after these 100 ms, while the answer takes 300. The clicks that
        // follow therefore fall into the time of waiting.
        QTest::qWait(100);
        centreLevel()->setValue(55);
        QCOMPARE(int(AllData::params.channels[Record::Centre].volume), 55);
        f->a().storeAction(4)->trigger();
        // Taken after the edit and the store: neither they nor the lock may send a frame within
        // the next 50 ms.
        const int frames = device->receivedCount();
        f->a().lockAction()->trigger();
        // Waiting, the store has changed nothing yet, its mark included; the
        // lock forbids at once, and goes out once the read is in.
        QVERIFY(f->prompts.texts().isEmpty());
        QVERIFY(!f->a().storeAction(4)->isChecked());
        // The mark is read from the menu instead of being fixed, since it differs between the
        // recall and the reset.
        const QList<int> marks = checked(true);
        showsLock(true, marks.isEmpty() ? 0 : marks.first());
        QTest::qWait(50);
        QCOMPARE(device->receivedCount(), frames);
        const QString read = recall ? QStringLiteral("调用模式完成！") : QStringLiteral("恢复出厂成功！");
        QVERIFY(waitForBox(f->prompts, QStringLiteral("保存完成!"), 1, 5000));
        QVERIFY(quiet());
        QCOMPARE(f->prompts.texts(), (QStringList{read, "保存完成!"}));
        // The body that was on its way replaces the waiting 55: 33 from the preset, 0 after the
        // reset.
        const int loaded = recall ? 33 : 0;
        QCOMPARE(int(AllData::params.channels[Record::Centre].volume), loaded);
        QCOMPARE(centreLevel()->value(), loaded);
        // Stored as the read left the settings, then locked.
        QCOMPARE(int(quint8(device->presetSlot(5).at(kCentreLevel))), loaded);
        QVERIFY(f->a().storeAction(4)->isChecked());
        QVERIFY(f->a().recallAction(4)->isChecked());
        QCOMPARE(int(AllData::params.userMode), 5);
        QCOMPARE(int(AllData::params.panelLock), 1);
        QVERIFY(f->a().lockAction()->isChecked());
        QVERIFY(device->isLocked());
        QCOMPARE(device->body(), AllData::modelToBytes());
    }

    // Clicks held while a read is on its way are carried out in the order
    // clicked: a store then a recall store what the read brought, then
    // recall.
    void heldClicksKeepTheirOrder()
    {
        // Levels 33 in slot 3 and 22 in slot 2 tell the order. Slot 3 is recalled, then a store
        // into slot 1 and a recall of slot 2 are clicked. In the order clicked, slot 1 ends with
        // 33 and the panel with 22; with the two exchanged, slot 1 would hold 22.
        QByteArray third = device->body();
        third[kCentreLevel] = char(33);
        QByteArray second = third;
        second[kCentreLevel] = char(22);
        device->setPresetSlot(3, third);
        device->setPresetSlot(2, second);
        device->setAnswerDelay(300);
        f->a().recallAction(2)->trigger();
        QCOMPARE(stage(), State::Reading);
        f->a().storeAction(0)->trigger();
        f->a().recallAction(1)->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("调用模式完成！"), 2, 5000));
        QVERIFY(quiet());
        QCOMPARE(f->prompts.texts(), (QStringList{"调用模式完成！", "保存完成!", "调用模式完成！"}));
        QCOMPARE(int(quint8(device->presetSlot(1).at(kCentreLevel))), 33);
        QCOMPARE(int(AllData::params.channels[Record::Centre].volume), 22);
        QCOMPARE(device->body(), AllData::modelToBytes());
    }

    // A lock or unlock clicked while the dump after 连接 is on its way ends
    // as clicked: at once in the program, and on the device once the dump
    // is in, which does not take it back; so does one chosen before 连接
    // and chosen again then. A store clicked then is refused as
    // unconnected, as the title says.
    void aLockClickedWhileTheDumpIsOnItsWay_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("again"); // chosen before 连接 too
        QTest::newRow("locked, the device unlocked") << true << false;
        QTest::newRow("unlocked, the device locked") << false << false;
        QTest::newRow("locked again, the device unlocked") << true << true;
        QTest::newRow("unlocked again, the device locked") << false << true;
    }

    void aLockClickedWhileTheDumpIsOnItsWay()
    {
        QFETCH(bool, lock);
        QFETCH(bool, again);
        QAction *choice = lock ? f->a().lockAction() : f->a().unlockAction();
        // The device has to start with the opposite of the choice, so the unlocking rows lock it
        // first. Otherwise the end state would prove nothing.
        if (!lock) {
            f->a().lockAction()->trigger();
            QTRY_VERIFY(device->isLocked());
        }
        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        QTRY_COMPARE(stage(), State::Disconnected);
        // Chosen without a connection, the lock changes in the program while the device keeps its
        // own; the same click later is then no change for the panel but still one for the device.
        if (again) {
            choice->trigger();
            QCOMPARE(int(AllData::params.panelLock), lock ? 1 : 0);
        }
        f->prompts.clear();
        // The dump takes 900 ms, enough for the clicks and checks below to be done before it is
        // in.
        device->setAnswerDelay(900);
        f->a().connectAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(stage(), State::AwaitingDump, 3000);
        const int frames = device->receivedCount();
        // The store where its menu is usable: before the lock, after the
        // unlock; locked since before 连接, nowhere.
        const bool store = !(lock && again);
        if (lock && store)
            f->a().storeAction(1)->trigger();
        choice->trigger();
        if (!lock)
            f->a().storeAction(1)->trigger();
        QCOMPARE(f->prompts.texts(), store ? QStringList{"网络未连接!"} : QStringList{});
        // In the program at once; nothing goes out before the dump.
        QCOMPARE(int(AllData::params.panelLock), lock ? 1 : 0);
        QCOMPARE(f->a().homeWindow()->isEnabled(), !lock);
        // The choice must be held back until the dump is in, so the count has not moved since the
        // clicks.
        QCOMPARE(device->receivedCount(), frames);
        QVERIFY(waitForBox(f->prompts, QStringLiteral("设备连接完成！"), 1, 5000));
        QCOMPARE(int(AllData::params.panelLock), lock ? 1 : 0);
        QCOMPARE(f->a().homeWindow()->isEnabled(), !lock);
        QCOMPARE(f->a().lockAction()->isChecked(), lock);
        QCOMPARE(f->a().unlockAction()->isChecked(), !lock);
        // The device hears of the lock after the dump, a little later than the panel shows it,
        // hence a check that is repeated for a while.
        QTRY_COMPARE(device->isLocked(), lock);
        QVERIFY(quiet());
        QCOMPARE(device->body(), AllData::modelToBytes());
    }

    // A lock or unlock clicked while a read is on its way forbids at once:
    // what the lock forbids can no longer be clicked. The lock byte the read
    // brings does not take the choice back, nor that of a recall clicked
    // before the lock; the device hears of it once the read is in, before
    // what was clicked earlier is carried out (a store keeps the lock), or
    // before the notice when the user leaves first. Panel and device end as
    // chosen.
    void aLockClickedWhileAReadIsOnItsWay_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("leave");
        using L = QStringList;
        QTest::newRow("locked during a recall") << "recall" << L{"lock"} << false;
        QTest::newRow("locked, then unlocked, during a recall of a locked preset")
            << "recall of a locked preset" << L{"lock", "unlock"} << false;
        QTest::newRow("locked after a second recall was clicked")
            << "two recalls" << L{"lock"} << false;
        QTest::newRow("locked during a factory reset") << "reset" << L{"lock"} << false;
        QTest::newRow("locked after a store was clicked") << "recall, store" << L{"lock"} << false;
        QTest::newRow("locked during a recall, then 断开") << "recall" << L{"lock"} << true;
    }

    void aLockClickedWhileAReadIsOnItsWay()
    {
        QFETCH(QString, read);
        QFETCH(QStringList, clicks);
        QFETCH(bool, leave);
        QByteArray third = device->body();
        third[kCentreLevel] = char(33);
        // In the row with the locked preset, the byte read says locked while the last click says
        // unlocked; the panel must follow the click.
        third[kLockByte] = char(read == QLatin1String("recall of a locked preset") ? 1 : 0);
        device->setPresetSlot(3, third);
        QByteArray sixth = third;
        sixth[kCentreLevel] = char(66);
        sixth[kLockByte] = char(0);
        device->setPresetSlot(6, sixth);
        device->setAnswerDelay(900);
        // What each read leaves behind: which box, how many of them, and the centre level. The
        // defaults fit a single recall of slot 3; two recalls end on slot 6 with two boxes and 66,
        // a reset ends at 0.
        QString box = QStringLiteral("调用模式完成！");
        int boxes = 1;
        int level = 33;
        if (read == QLatin1String("reset")) {
            f->prompts.answers << QMessageBox::Yes;
            f->a().restoreFactoryAction()->trigger();
            box = QStringLiteral("恢复出厂成功！");
            level = 0;
        } else {
            f->a().recallAction(2)->trigger();
            if (read == QLatin1String("two recalls")) {
                f->a().recallAction(5)->trigger();
                boxes = 2;
                level = 66;
            } else if (read == QLatin1String("recall, store")) {
                f->a().storeAction(4)->trigger();
            }
        }
        QTest::qWait(100);
        const int frames = device->receivedCount();
        // The boxes so far, the reset's question among them; the lock clicks may add none.
        const int shown = f->prompts.records.size();
        for (const QString &click : clicks)
            (click == QLatin1String("lock") ? f->a().lockAction() : f->a().unlockAction())->trigger();
        // With several clicks the last one counts: "lock, unlock" has to end unlocked, on the
        // panel and on the device.
        const bool locked = clicks.last() == QLatin1String("lock");
        QCOMPARE(int(AllData::params.panelLock), locked ? 1 : 0);
        QCOMPARE(f->a().lockAction()->isChecked(), locked);
        QCOMPARE(f->a().homeWindow()->isEnabled(), !locked);
        if (locked) {
            // What the lock forbids cannot be clicked any more.
            QVERIFY(!f->a().restoreFactoryAction()->isEnabled());
            QVERIFY(!f->a().storeMenu()->menuAction()->isEnabled());
            QVERIFY(!f->a().recallMenu()->menuAction()->isEnabled());
        }
        QCOMPARE(f->prompts.records.size(), shown);
        if (leave) {
            f->a().disconnectAction()->trigger();
            // Leaving does not cut the read off: its box is still expected, and after it the end
            // of the connection.
            QVERIFY(waitForBox(f->prompts, box, boxes, 5000));
            QTRY_COMPARE_WITH_TIMEOUT(stage(), State::Disconnected, 5000);
            QVERIFY(f->prompts.texts().contains(QStringLiteral("连接已断开！")));
        } else {
            QVERIFY(waitForBox(f->prompts, box, boxes, 8000));
            QVERIFY(quiet());
        }
        // The read must have been answered and not given up, even where the user leaves.
        QVERIFY(!f->prompts.texts().contains(QStringLiteral("连接超时")));
        // Nothing of the lock went out while the read was on its way.
        QVERIFY(!device->receivedFrames().mid(frames, 1).contains(frameOf(6, 7)));
        QCOMPARE(int(AllData::params.panelLock), locked ? 1 : 0);
        const QList<int> marks = checked(true);
        showsLock(locked, marks.isEmpty() ? 0 : marks.first());
        QCOMPARE(device->isLocked(), locked);
        QCOMPARE(int(AllData::params.channels[Record::Centre].volume), level);
        // A device this late is followed a while after the line seems quiet.
        QVERIFY(deviceFollows(device, 5000));
        if (read == QLatin1String("recall, store")) {
            QCOMPARE(f->prompts.count(QStringLiteral("保存完成!")), 1);
            // The stored slot equals the device's whole body, lock byte included. That holds if
            // the lock went out ahead of the waiting store; after it, the slot would still hold 0.
            QCOMPARE(device->presetSlot(5), device->body());
            QCOMPARE(int(quint8(device->presetSlot(5).at(kLockByte))), 1);
        }
    }

    // A read or a push on its way as the user leaves is answered before the
    // link closes and taken as when connected, with its box; what an
    // equaliser reset held back (an edit of another page) reaches the
    // device after it. One that never comes is told.
    void aReadAnsweredOnTheWayOut_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("delayMs");
        // Three kinds of request, each answered at once and 300 ms late, make six rows; the last
        // row has a device that keeps silent.
        for (int delay : {0, 300}) {
            for (const char *read : {"recall", "push", "equaliser reset"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 ms late").arg(read).arg(delay)))
                    << QString::fromLatin1(read) << delay;
            }
        }
        QTest::newRow("a recall never answered") << "never" << 0;
    }

    void aReadAnsweredOnTheWayOut()
    {
        QFETCH(QString, read);
        QFETCH(int, delayMs);
        QByteArray third = device->body();
        third[kCentreLevel] = char(33);
        device->setPresetSlot(3, third);
        // An edit the device has taken before the rest begins, so the bodies compared at the end
        // are not just the defaults.
        editMusicGain(6);
        QVERIFY(deviceFollows(device));
        f->prompts.clear();
        device->setAnswerDelay(delayMs);
        // Stays empty for the equaliser reset, for which no box is checked.
        QString box;
        if (read == QLatin1String("recall") || read == QLatin1String("never")) {
            if (read == QLatin1String("never"))
                device->setSilentFor(1000);
            f->a().recallAction(2)->trigger();
            box = QStringLiteral("调用模式完成！");
        } else if (read == QLatin1String("push")) {
            QByteArray file = AllData::modelToBytes();
            file[kCentreLevel] = char(44);
            const QString path = f->dir.filePath(QStringLiteral("data/push.fz"));
            QVERIFY(writeFile(path, file));
            f->prompts.files << path;
            f->a().loadFromPcAction()->trigger();
            box = QStringLiteral("数据更新完成！");
        } else {
            QWidget *music = showPage(*f, QStringLiteral("widget_Mus"));
            // The reset of the music page puts the connection into its reading stage, and the
            // centre edit made then has to wait. It is this waiting edit that must still reach the
            // device after the user has left.
            music->findChild<QToolButton *>(QStringLiteral("toolButton_reset"))->click();
            QCOMPARE(stage(), State::Reading);
            centreLevel()->setValue(55);
        }
        // Lets the request go out before the disconnection is clicked; with a delay of 300 ms its
        // answer is still to come at that point.
        QTest::qWait(50);
        f->a().disconnectAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(stage(), State::Disconnected, 9000);
        const QStringList texts = f->prompts.texts();
        QVERIFY(texts.contains(QStringLiteral("连接已断开！")));
        if (read == QLatin1String("never")) {
            // The loss is told once, and the recall's box, which would claim success, must be
            // missing.
            QCOMPARE(texts.count(QStringLiteral("连接超时")), 1);
            QVERIFY(!texts.contains(QStringLiteral("调用模式完成！")));
            return;
        }
        QVERIFY2(!texts.contains(QStringLiteral("连接超时")), qPrintable(texts.join(", ")));
        if (!box.isEmpty())
            QCOMPARE(texts.count(box), 1);
        if (read == QLatin1String("recall")) {
            QCOMPARE(centreLevel()->value(), 33);
            QCOMPARE(checked(true), QList<int>{3});
        } else if (read == QLatin1String("equaliser reset")) {
            // Read from the device itself, after the link has closed: the edit of 55 was delivered
            // on the way out.
            QCOMPARE(int(quint8(device->body().at(kCentreLevel))), 55);
        }
        QCOMPARE(device->body(), AllData::modelToBytes());
    }

    // The volume page, open, shows the volumes a recalled preset brought.
    void theVolumePageShowsWhatWasLoaded()
    {
        // The block is borrowed to build the preset's bytes: two volumes are set, the body is
        // taken, and the copy goes back. The panel thus does not know 57 and 12 until the recall
        // brings them.
        const ParamBlock before = AllData::params;
        AllData::params.channels[Record::Music].maxVolume = 57;
        AllData::params.channels[Record::Effect].powerOnVolume = 12;
        const QByteArray preset = AllData::modelToBytes();
        AllData::params = before;
        device->setPresetSlot(3, preset);
        f->a().volumeAction()->trigger();
        auto *maxVolume = f->a().systemWindows()->findChild<QLineEdit *>(QStringLiteral("lineEdit_MusMaxVol_V"));
        auto *powerOn = f->a().systemWindows()->findChild<QLineEdit *>(QStringLiteral("lineEdit_EffInitVol_V"));
        // The field must not show the value beforehand, or the check after the recall would prove
        // nothing.
        QVERIFY(maxVolume->text() != QStringLiteral("57"));
        f->a().recallAction(2)->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("调用模式完成！")));
        QCOMPARE(maxVolume->text(), QStringLiteral("57"));
        QCOMPARE(powerOn->text(), QStringLiteral("12"));
    }

    // With Qt's own boxes on screen: a store clicked while a recalled preset
    // is on its way shows its box once the recall's box is answered, never
    // on top of it.
    void aHeldClickWaitsForTheBoxOnScreen()
    {
        Prompts::install(nullptr);
        QStringList shown;
        int mostUp = 0;
        QTimer answerer;
        // Answers the real boxes from a timer, which also fires in the event loop a modal box
        // runs. A box stays up until the next tick, up to 150 ms, and a second one opened over it
        // in that time would be counted.
        connect(&answerer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            int up = 0;
            // Adds one for each visible message box. The highest count is kept, so a moment with
            // two boxes is remembered even if both are gone at the end.
            for (QWidget *w : QApplication::topLevelWidgets())
                up += qobject_cast<QMessageBox *>(w) && w->isVisible();
            mostUp = qMax(mostUp, up);
            shown << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        answerer.start(150);
        device->setAnswerDelay(300);
        f->a().recallAction(2)->trigger();
        QCOMPARE(stage(), State::Reading);
        f->a().storeAction(4)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 10000);
        answerer.stop();
        // Back to the recording prompts before the first comparison that could leave the function.
        Prompts::install(&f->prompts);
        QCOMPARE(shown, (QStringList{"调用模式完成！", "保存完成!"}));
        // Two boxes were shown in all, yet one at a time; stacked boxes would give 2.
        QCOMPARE(mostUp, 1);
        QVERIFY(quiet());
        QCOMPARE(device->presetSlot(5), device->body());
    }

    // A recall clicked while another is on its way: the mark stays where it
    // was until it is carried out, then moves.
    void aRecallWaitsForTheOneOnItsWay()
    {
        device->setAnswerDelay(300);
        f->a().recallAction(1)->trigger();
        QCOMPARE(stage(), State::Reading);
        f->a().recallAction(5)->trigger();
        QVERIFY(f->a().recallAction(1)->isChecked());
        QVERIFY(!f->a().recallAction(5)->isChecked());
        // Counts recall commands by the beginning of the frame, up to the command pair, so the
        // slot does not matter. fromHex skips the blank in the text.
        auto recalls = [this] {
            int n = 0;
            for (const QByteArray &frame : device->receivedFrames())
                n += frame.startsWith(QByteArray::fromHex("bda5000306 03"));
            return n;
        };
        // One command at the device while the second click waits. The count has to be 2 at the
        // end, so the waiting recall is neither lost nor sent twice.
        QTRY_COMPARE(recalls(), 1);
        QCOMPARE(stage(), State::Reading);
        QVERIFY(waitForBox(f->prompts, QStringLiteral("调用模式完成！"), 2, 5000));
        QVERIFY(f->a().recallAction(5)->isChecked());
        // Action 5 is preset 6, the number both the block and the device's body must carry.
        QCOMPARE(int(AllData::params.userMode), 6);
        QVERIFY(quiet());
        QCOMPARE(device->body(), AllData::modelToBytes());
        QCOMPARE(int(quint8(device->body().at(kPresetByte))), 6);
        QCOMPARE(recalls(), 2);
    }

    // Recalls clicked close together on a line that answers late and
    // writes every answer again 500 to 900 ms later, after the next frame
    // has gone out: the panel ends on the preset the device holds, each
    // recall told once.
    void recallsOnALineThatRepeatsLater_data()
    {
        QTest::addColumn<QList<int>>("recalled");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("M4, M2, 700 ms late") << QList<int>{4, 2} << 700 << 50;
        QTest::newRow("M4, M2, M6, 300 ms late") << QList<int>{4, 2, 6} << 300 << 50;
        QTest::newRow("M4, M2, 950 ms late, 400 ms apart") << QList<int>{4, 2} << 950 << 400;
    }

    void recallsOnALineThatRepeatsLater()
    {
        QFETCH(QList<int>, recalled);
        QFETCH(int, delayMs);
        QFETCH(int, gapMs);
        // Levels 41 to 48, one per slot, so a late repeat of another preset's answer changes the
        // body visibly: preset 4 brings 44, preset 2 brings 42.
        for (int n = 1; n <= 8; ++n) {
            QByteArray slot = device->presetSlot(n);
            slot[kCentreLevel] = char(40 + n);
            device->setPresetSlot(n, slot);
        }
        device->setAnswerDelay(delayMs);
        device->setRepeatLater(500, 900, quint32(delayMs));
        for (int i = 0; i < recalled.size(); ++i) {
            // The gap lies between two clicks, not before the first.
            if (i)
                QTest::qWait(gapMs);
            f->a().recallAction(recalled[i] - 1)->trigger();
        }
        QVERIFY(waitForBox(f->prompts, QStringLiteral("调用模式完成！"), recalled.size(), 20000));
        QVERIFY(quiet());
        // Longer than the 900 ms a repeat can take, so the last one has arrived before the boxes
        // are counted and the bodies compared.
        QTest::qWait(1000); // the last repeats
        QCOMPARE(f->prompts.count(QStringLiteral("调用模式完成！")), recalled.size());
        QCOMPARE(int(quint8(device->body().at(kPresetByte))), recalled.last());
        QCOMPARE(device->body(), AllData::modelToBytes());
        QCOMPARE(int(AllData::params.userMode), recalled.last());
        QCOMPARE(checked(true), QList<int>{recalled.last()});
        QCOMPARE(f->prompts.count(QStringLiteral("连接超时")), 0);
    }

    // A box the connection stood behind closes when the adapter is pulled
    // under it, a question as No; then one "连接超时", the title unconnected.
    void boxesOfAConnectionThatEnds_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("the reset question") << "恢复出厂设置 ？";
        QTest::newRow("a preset stored") << "保存完成!";
        QTest::newRow("connected again") << "设备已联机！";
        QTest::newRow("the connection complete") << "设备连接完成！";
    }

    void boxesOfAConnectionThatEnds()
    {
        QFETCH(QString, box);
        // This box belongs to a fresh connection, so the line has to be down first. The row with
        // the box for an existing connection uses the same menu action without this step.
        if (box == QStringLiteral("设备连接完成！")) {
            f->a().disconnectAction()->trigger();
            QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
            QTRY_COMPARE(stage(), State::Disconnected);
            f->prompts.clear();
        }
        bool dismissed = false;
        // Starts as the state that must not be seen, so a timeout box the hook missed fails the
        // check as well.
        State atTimeout = State::Established;
        QString titleAtTimeout;
        // A Yes is waiting for the question. Since the box is closed from outside, this answer
        // must not take effect.
        f->prompts.answers << QMessageBox::Yes;
        // Called while a box is open. On the box of the row it pulls the adapter and waits up to 5
        // s to be dismissed; on the timeout box it notes state and title, which shows that the
        // connection had ended before the user was told.
        f->prompts.whileOpen = [&](const PromptRecord &r) {
            if (r.text == QStringLiteral("连接超时")) {
                atTimeout = stage();
                titleAtTimeout = f->window->windowTitle();
                return;
            }
            if (r.text != box)
                return;
            device->unplug();
            dismissed = f->prompts.holdOpen(5000);
        };
        const int frames = device->receivedCount();
        if (box == QStringLiteral("恢复出厂设置 ？"))
            f->a().restoreFactoryAction()->trigger();
        else if (box == QStringLiteral("保存完成!"))
            f->a().storeAction(1)->trigger();
        else
            f->a().connectAction()->trigger();
        QTRY_VERIFY(f->prompts.count(QStringLiteral("连接超时")) == 1);
        // The hook refers to this function's local variables, so it is taken off before they go.
        f->prompts.whileOpen = nullptr;
        QVERIFY(dismissed);
        QCOMPARE(f->prompts.texts(), (QStringList{box, "连接超时"}));
        QCOMPARE(atTimeout, State::Disconnected);
        QCOMPARE(titleAtTimeout, QStringLiteral("Sorvanta Mirelix  (未连接)"));
        QVERIFY(!AllData::factoryResetPending);
        // The question's Yes, closed as No, sent nothing.
        if (box == QStringLiteral("恢复出厂设置 ？"))
            QCOMPARE(device->receivedCount(), frames);
        // Time for a second timeout notice, which must not come.
        QTest::qWait(300);
        QCOMPARE(f->prompts.count(QStringLiteral("连接超时")), 1);
    }

    void linkDroppedDuringTheResetQuestion()
    {
        f->prompts.answers << QMessageBox::Yes;
        // Calls the window's timeout slot by its name while the question is open. Both are in one
        // thread, so the call is carried out on the spot: the link is gone before the Yes is
        // returned.
        f->prompts.whileOpen = [&](const PromptRecord &r) {
            if (r.kind == QStringLiteral("question"))
                QMetaObject::invokeMethod(f->window.get(), "onTimeroutHandle",
                                          Q_ARG(SendMesStr, SendMesStr()),
                                          Q_ARG(QList<SendMesStr>, {}));
        };
        const int frames = device->receivedCount();
        f->a().restoreFactoryAction()->trigger();
        f->prompts.whileOpen = nullptr;
        QVERIFY(!isConnected());
        // A flag left up would turn the next dump into the end of a reset; the connection made
        // below would then show the reset's box.
        QVERIFY(!AllData::factoryResetPending);
        QCOMPARE(f->prompts.texts(), (QStringList{"恢复出厂设置 ？", "连接超时"}));
        QTest::qWait(200);
        QCOMPARE(device->receivedCount(), frames);
        // The next connection is an ordinary one.
        QVERIFY(connectDevice(*f));
        QVERIFY(f->a().heartbeatTimer()->isActive());
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Sorvanta Mirelix  (已连接)"));
        QCOMPARE(f->prompts.count(QStringLiteral("恢复出厂成功！")), 0);
    }

    // A store's slot is what it means: two stores that wait behind an
    // unanswered message are two stores.
    void twoStoresBehindAnUnansweredMessage()
    {
        editMusicGain(7);
        QVERIFY(deviceFollows(device));
        const QByteArray stored = AllData::modelToBytes().left(kLockByte);
        // Neither slot may hold these settings beforehand, or the later comparisons would pass
        // without a store.
        QVERIFY(device->presetSlot(2).left(kLockByte) != stored);
        QVERIFY(device->presetSlot(5).left(kLockByte) != stored);
        // The heartbeat sent next gets no answer, which keeps the line occupied. It is seen at the
        // device before the stores are clicked, so both line up behind it.
        device->setSilentFor(1);
        QMetaObject::invokeMethod(f->window.get(), "SendHeartBeatData");
        QTRY_COMPARE(device->receivedFrames().last(), frameOf(250, -1));
        f->a().storeAction(1)->trigger();
        f->a().storeAction(4)->trigger();
        QTRY_COMPARE(device->presetSlot(2).left(kLockByte), stored);
        QTRY_COMPARE(device->presetSlot(5).left(kLockByte), stored);
        QCOMPARE(f->prompts.texts(), (QStringList{"保存完成!", "保存完成!"}));
        const QList<QByteArray> frames = device->receivedFrames();
        // Two messages that differ in nothing but their slot; the order of the clicks has to hold
        // as well.
        QVERIFY(frames.indexOf(frameOf(6, 4, 2)) < frames.indexOf(frameOf(6, 4, 5)));
    }

    // 断开 right after a factory reset: the device resets, and its re-read
    // goes out on the way out, after the notice, whether the user reads the
    // box of the disconnection for longer than the re-read waits or closes
    // it at once; the link closes once the re-read is in, and the window
    // shows what the device holds.
    void disconnectRightAfterAFactoryReset_data()
    {
        QTest::addColumn<int>("readingMs"); // how long the box stays open
        QTest::newRow("the box read for 1.5 s") << 1500;
        QTest::newRow("the box closed at once") << 0;
    }

    void disconnectRightAfterAFactoryReset()
    {
        QFETCH(int, readingMs);
        // A level other than 0, so the 0 read back after the reset can be told from the old value.
        centreLevel()->setValue(61);
        QVERIFY(deviceFollows(device));
        f->prompts.answers << QMessageBox::Yes;
        const int frames = device->receivedCount();
        bool resetPendingUnderTheBox = false;
        f->prompts.whileOpen = [&](const PromptRecord &r) {
            if (r.text != QStringLiteral("连接已断开！"))
                return;
            // Taken while the box of the disconnection is open: the reset is still unfinished
            // there, and the box must not make the program forget it.
            resetPendingUnderTheBox = AllData::factoryResetPending;
            QTest::qWait(readingMs);
        };
        f->a().restoreFactoryAction()->trigger();
        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("恢复出厂成功！"), 1, 4000));
        QTRY_COMPARE(stage(), State::Disconnected);
        f->prompts.whileOpen = nullptr;
        QCOMPARE(f->prompts.texts(), (QStringList{"恢复出厂设置 ？", "连接已断开！", "恢复出厂成功！"}));
        // The order on the line: the reset, the notice of the disconnection, and the re-read after
        // it. The link has to stay open past its own notice for the last of them to be answered.
        QCOMPARE(device->receivedFrames().mid(frames),
                 (QList<QByteArray>{frameOf(6, 6), frameOf(6, 1, 0), frameOf(6, 2)}));
        QVERIFY(resetPendingUnderTheBox);
        QVERIFY(!AllData::factoryResetPending);
        QVERIFY(!isConnected());
        QCOMPARE(int(AllData::params.channels[Record::Centre].volume), 0);
        QCOMPARE(device->body(), AllData::modelToBytes());
    }

    void panelLockOnTheDevice()
    {
        f->a().lockAction()->trigger();
        QTRY_VERIFY(device->isLocked());
        QVERIFY(!f->a().homeWindow()->isEnabled());
        QVERIFY(f->a().lockAction()->isChecked());
        f->a().unlockAction()->trigger();
        QTRY_VERIFY(!device->isLocked());
        QVERIFY(f->a().homeWindow()->isEnabled());
        // The lock already in force sends nothing.
        const int frames = device->receivedCount();
        f->a().unlockAction()->trigger();
        QTest::qWait(100);
        QCOMPARE(device->receivedCount(), frames);
    }

    void aLockedDeviceLocksThePanel()
    {
        // The device is to be locked before a connection is made, but init has connected already.
        // The window therefore goes, the body is changed, and a new window connects to the same
        // device.
        f.reset();
        QByteArray body = device->body();
        body[kLockByte] = char(1);
        device->setBody(body);
        f = std::make_unique<ShellFixture>();
        // The ports are put in place again after the new window is built, before it looks for a
        // device.
        ports->install();
        QVERIFY(connectDevice(*f));
        QCOMPARE(int(AllData::params.panelLock), 1);
        QVERIFY(!f->a().homeWindow()->isEnabled());
        QVERIFY(!f->a().recallMenu()->menuAction()->isEnabled());
        QVERIFY(f->a().lockAction()->isChecked());
        QVERIFY(!f->a().unlockAction()->isChecked());
    }

    void refusedClicksKeepTheMenusMarks()
    {
        f->a().storeAction(2)->trigger();
        QCOMPARE(checked(true), QList<int>{3});
        f->a().disconnectAction()->trigger();
        QVERIFY(waitForBox(f->prompts, QStringLiteral("连接已断开！")));
        f->a().recallAction(5)->trigger();
        f->a().storeAction(6)->trigger();
        // Skips the two boxes that came before, that of the store and that of the disconnection.
        QCOMPARE(f->prompts.texts().mid(2), (QStringList{"网络未连接!", "网络未连接!"}));
        // A checkable action changes its mark as it is triggered, before the program can refuse
        // the command. The marks thus have to be put back on 3, in the recall menu and in the
        // store menu.
        QCOMPARE(checked(true), QList<int>{3});
        QCOMPARE(checked(false), QList<int>{3});
    }
};

QTEST_MAIN(TestPresets)
#include "tst_presets.moc"
