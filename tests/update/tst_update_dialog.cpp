// The update dialog with its real downloader, against emulated devices on
// pseudo-terminals: complete downloads, the walk across the serial ports,
// refused files and an adapter pulled in the middle.

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "DeviceEmulator.h"
#include "PortList.h"
#include "ReadRights.h"
#include "UpdateDialog.h"
#include "UpdateTestSupport.h"
#include "UpdateThread.h"

namespace {
constexpr int kInterval = 100; // for the cases that wait on resends
constexpr int kCalm = 1000;   // long enough that a prompt answer never needs a resend
const QString kDone = QStringLiteral("更新已经完成");
const QString kNoAnswer = QStringLiteral("设备没有响应");
const QString kChooseFirst = QStringLiteral("请先选择更新文件!");
const QString kWait = QStringLiteral("请等待固件更新完成!");

// How a port of a case behaves.
enum Port { Good, Silent, Missing, UnplugMidway };
} // namespace
// QtTest carries column values as QVariants, so Port, and with it QList<Port>, needs a metatype.
// The macro must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Port)

class TestUpdateDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<DebugCounter> quiet;
    // Installs itself as the program's prompts while it exists, so each test starts with an empty
    // record.
    std::unique_ptr<RecordingPrompts> prompts;
    // Runs parallel to portNames: index i is the same port in both. A port that cannot open has a
    // null entry here, so check before use.
    std::vector<std::unique_ptr<DeviceEmulator>> devices;
    QStringList portNames;
    std::unique_ptr<UpdateDialog> dialog;
    // Not owned. The factory sets it whenever a dialog is built, and it dangles once that dialog
    // is gone, hence the reset to null in cleanup().
    UpdateThread *downloader = nullptr;
    // Filled by queued calls in the test's thread, so the list needs no lock even though the
    // downloader reports from its own thread.
    QList<int> percents;
    QList<int> codes;

    // One port per entry; devices[i] stands behind a device port.
    void setUpPorts(const QList<Port> &ports)
    {
        for (Port p : ports) {
            if (p == Missing) {
                // Nothing creates this file in the temporary directory, so opening it must fail.
                // The null device appended next keeps the later indices in step with the names.
                portNames.append(dir.filePath("no-such-port"));
                devices.emplace_back();
                continue;
            }
            auto device = std::make_unique<DeviceEmulator>();
            // The emulator must be open before its slave path is asked for below, as the
            // pseudo-terminal gets its name only then.
            QVERIFY2(device->open(), qPrintable(device->errorString()));
            if (p == Silent)
                device->setSilentFor(1000000);
            // The 4000 byte image of portWalk makes 1 header, 4 data frames and 1 end frame at
            // 1024 bytes a chunk, so a limit of 4 falls inside the transfer.
            if (p == UnplugMidway)
                device->setUnplugAfter(4);
            portNames.append(device->slavePath());
            devices.push_back(std::move(device));
        }
    }

    QProgressBar *bar() const { return dialog->findChild<QProgressBar *>("progressBar"); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }

    void choose(const QString &path)
    {
        // The answer has to be queued before the click, because click() runs the button's slot at
        // once and the file dialog takes the front answer there. An empty path plays a cancelled
        // dialog.
        prompts->fileAnswers.append(path);
        button("file_select")->click();
    }

    QString image(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // A run that stopped early can leave the file read-only, and then it could not be written
        // again. For a file that does not exist yet the call fails, which does not matter.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        writeFile(path, bytes);
        return path;
    }

    int framesHeard() const
    {
        int n = 0;
        for (const auto &d : devices)
            n += d ? d->receivedCount() : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        quiet.reset(new DebugCounter(nullptr));
        // The names are read on each call, not when the function is installed, so a test may set
        // up its ports after the dialog has been built.
        setPortListFunc([this] {
            QList<PortEntry> list;
            for (const QString &name : portNames)
                list.append({name, QStringLiteral("USB-SERIAL")});
            return list;
        });
    }

    void cleanupTestCase()
    {
        // Both functions capture this test object, so they are taken out before it goes.
        setPortListFunc({});
        UpdateDialog::setDownloaderFactory({});
    }

    void init()
    {
        prompts.reset(new RecordingPrompts);
        percents.clear();
        codes.clear();
        // Must be installed before the dialog is built below, because the constructor already asks
        // for its downloader; tests adjust the intervals through the pointer right after init().
        UpdateDialog::setDownloaderFactory([this](QObject *parent) {
            auto *d = new UpdateThread(parent);
            downloader = d;
            d->setResendInterval(kCalm);
            d->setHeaderPause(0);
            // With this as context the calls are queued into the test's thread. They are connected
            // before the dialog receives the object, so they run ahead of the slots the dialog
            // connects afterwards: once the completion box is recorded, 100 is already in the
            // list.
            connect(d, &UpdateThread::progress, this, [this](int p) { percents.append(p); });
            connect(d, &UpdateThread::error, this, [this](int c) { codes.append(c); });
            return d;
        });
        dialog.reset(new UpdateDialog);
    }

    void cleanup()
    {
        // The dialog goes first and takes its downloader along, while the prompts and the devices
        // it may still use exist. Closing the devices earlier would look like an unplugged port to
        // a download still running.
        dialog.reset();
        downloader = nullptr;
        prompts.reset();
        devices.clear();
        portNames.clear();
    }

    // The image reaches the device whole and under its kind; the bar stands
    // at 100 while the completion box is up and goes back to 0 after it.
    void completeDownload_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        // Expected kinds: 2 for a file name with "eeprom", 3 for one with "bottom" even if
        // "eeprom" follows, 1 for the rest. Case counts, and folders do not.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("one byte") << "" << "image.bin" << 1 << 1 << false;
        // This row and the next sit on either side of a chunk boundary: 1024 bytes fill one data
        // frame, 1025 need a second one with a single byte.
        QTest::newRow("1024 bytes, eeprom image") << "" << "main_eeprom.bin" << 1024 << 2 << false;
        QTest::newRow("1025 bytes, bottom before eeprom") << "" << "bottom_eeprom.bin" << 1025 << 3
                                                          << false;
        QTest::newRow("other letter case is another word") << "" << "EEPROM_Bottom.bin" << 3000
                                                           << 1 << false;
        QTest::newRow("the folder's name is not searched") << "bottom_eeprom" << "fw.bin" << 10
                                                           << 1 << false;
        QTest::newRow("a read-only file") << "" << "locked_eeprom.bin" << 2048 << 2 << true;
        // 263144 bytes make 257 data frames at 1024 bytes each. Number 255 is followed by 1, so
        // the last data frame is number 2 and the end frame number 3.
        QTest::newRow("above 255 KiB, frame numbers wrap") << "" << "big.bin" << 256 * 1024 + 1000
                                                           << 1 << false;
    }

    void completeDownload()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, kind);
        QFETCH(bool, readOnly);
        setUpPorts({Good});
        DeviceEmulator &device = *devices[0];
        if (!folder.isEmpty())
            QVERIFY(QDir(dir.path()).mkpath(folder));
        const QByteArray bytes = patternImage(size, size);
        const QString path = image(QDir(folder).filePath(name), bytes);
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        choose(path);
        QCOMPARE(dialog->findChild<QLabel *>("label_address")->text(), path);

        button("updata")->click();
        // Checked before the event loop runs again, so the button's own slot must have disabled
        // the dialog, not a later report.
        QVERIFY(!dialog->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(prompts->boxes.size(), 1, 20000);
        // The recorded box holds the state while it was up, the widgets the state after it. That
        // is how a bar at 100 and a bar at 0 can both be checked here.
        const RecordingPrompts::Box box = prompts->boxes.first();
        QCOMPARE(box.text, kDone);
        QCOMPARE(box.title, QStringLiteral("更新"));
        QCOMPARE(box.bar, 100);
        QVERIFY(box.enabled);
        QCOMPARE(bar()->value(), 0);
        QVERIFY(dialog->isEnabled());

        QVERIFY(device.firmwareComplete());
        QCOMPARE(device.firmwareKind(), kind);
        QCOMPARE(device.firmwareImage(), bytes);
        // 1, 2, ... 255, 1, 2, ...: never 0 after the header
        const QList<FirmwareFrame> frames = firmwareFrames(device);
        // Rounds up: 1025 bytes give (1025 + 1023) / 1024 = 2 data frames, so 4 frames with header
        // and end. A resend would break the exact count, which is why the resend interval is kCalm
        // here.
        const int dataFrames = (size + UpdateThread::ChunkSize - 1) / UpdateThread::ChunkSize;
        QCOMPARE(frames.size(), 1 + dataFrames + 1);
        QCOMPARE(frames.first().type, 0xFE);
        for (int i = 1; i < frames.size(); ++i)
            QCOMPARE(frames[i].number, (i - 1) % 255 + 1);
        QCOMPARE(percents.size(), dataFrames + 1);
        QCOMPARE(percents.first(), 0);
        QCOMPARE(percents.last(), 100);
        // Equal neighbours count as sorted, and the big image needs that: its 258 reports share
        // the 101 values from 0 to 100.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QVERIFY(codes.isEmpty());
        if (readOnly)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Ports that do not open, do not answer or fail are passed over without
    // a word; the box comes only when none is left.
    void portWalk_data()
    {
        QTest::addColumn<QList<Port>>("ports");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("completedOn"); // index of the device that got the image, or -1
        // header transmissions heard by each device; -1: at least one (an
        // answering device hears a resend only when its answer is late)
        QTest::addColumn<QList<int>>("headers");
        using P = QList<Port>;
        using I = QList<int>;
        // A silent port is given up after ten headers, and the walk then moves on. At kInterval
        // that costs about a second for each such port.
        QTest::newRow("first silent, second answers") << P{Silent, Good} << QStringList{kDone} << 1
                                                      << I{10, -1};
        QTest::newRow("all silent")
            << P{Silent, Silent} << QStringList{kNoAnswer} << -1 << I{10, 10};
        QTest::newRow("no port at all") << P{} << QStringList{kNoAnswer} << -1 << I{};
        QTest::newRow("a port that does not open, then a device")
            << P{Missing, Good} << QStringList{kDone} << 1 << I{0, -1};
        // One failed open takes one port, never two.
        QTest::newRow("a port that does not open, a device, a spare")
            << P{Missing, Good, Good} << QStringList{kDone} << 1 << I{0, -1, 0};
        QTest::newRow("only a port that does not open")
            << P{Missing} << QStringList{kNoAnswer} << -1 << I{0};
        QTest::newRow("unplugged midway, then a device")
            << P{UnplugMidway, Good} << QStringList{kDone} << 1 << I{-1, -1};
        QTest::newRow("unplugged midway, nothing else") << P{UnplugMidway} << QStringList{kNoAnswer}
                                                        << -1 << I{-1};
    }

    void portWalk()
    {
        QFETCH(QList<Port>, ports);
        QFETCH(QStringList, boxes);
        QFETCH(int, completedOn);
        QFETCH(QList<int>, headers);
        // The interval from init() would stretch every silent port tenfold, so it is shortened
        // before the download starts.
        downloader->setResendInterval(kInterval);
        setUpPorts(ports);
        const QByteArray bytes = patternImage(4000, 4);
        choose(image("fw.bin", bytes));
        button("updata")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!prompts->boxes.isEmpty(), 20000);
        // Anything still to come would follow within a few resend intervals.
        QTest::qWait(5 * kInterval);
        QCOMPARE(prompts->texts(), boxes);
        // The dialog is enabled again before the completion box, but stays disabled while a
        // failure box is up.
        QCOMPARE(prompts->boxes.first().enabled, completedOn >= 0);
        QVERIFY(dialog->isEnabled());
        for (int i = 0; i < int(devices.size()); ++i) {
            // A port that cannot open has no device to ask, so its entry in headers is not
            // compared.
            if (!devices[i])
                continue;
            if (headers[i] < 0)
                QVERIFY(headersReceived(*devices[i]) >= 1);
            else
                QCOMPARE(headersReceived(*devices[i]), headers[i]);
            QCOMPARE(devices[i]->firmwareComplete(), i == completedOn);
        }
        if (completedOn >= 0)
            QCOMPARE(devices[completedOn]->firmwareImage(), bytes);
        // No row lists more than one port that can fail, so a second report would mean that one
        // failure was told twice.
        QVERIFY(codes.count(UpdateThread::PortFailed) <= 1);
    }

    // Every download of a dialog walks the ports from the first listed: the
    // port left over from the walk before is not tried ahead of the device.
    void secondDownloadInTheSameDialog()
    {
        // The silent device comes second on purpose: a walk that began with a leftover name would
        // send it a header, and its count would no longer be 0.
        setUpPorts({Good, Silent});
        DeviceEmulator &device = *devices[0];
        for (int run = 1; run <= 2; ++run) {
            // The run number seeds the pattern, so the image kept from the first run cannot pass
            // for the second.
            const QByteArray bytes = patternImage(3000, run);
            choose(image(QStringLiteral("fw%1.bin").arg(run), bytes));
            button("updata")->click();
            QTRY_COMPARE_WITH_TIMEOUT(prompts->boxes.size(), run, 20000);
            QCOMPARE(prompts->texts().last(), kDone);
            // The device counts over both runs, so the expected total is 1 and then 2: one header
            // for each download, without a resend.
            QCOMPARE(headersReceived(device), run);
            QCOMPARE(devices[1]->receivedCount(), 0);
            QVERIFY(device.firmwareComplete());
            QCOMPARE(device.firmwareImage(), bytes);
        }
        QVERIFY(codes.isEmpty());
    }

    // From the first header on, the window's close button is refused with a
    // box; the download goes on and completes, and then the dialog closes.
    void closingBeforeTheFirstPercent_data()
    {
        QTest::addColumn<bool>("pause");
        QTest::newRow("during the header exchange") << false;
        QTest::newRow("during the pause after the header") << true;
    }

    void closingBeforeTheFirstPercent()
    {
        QFETCH(bool, pause);
        // Both rows need a stage long enough to close in. Either the pause has its full default
        // length, or the device ignores the first header and the download waits about kCalm for
        // the resend.
        setUpPorts({Good});
        DeviceEmulator &device = *devices[0];
        if (pause)
            downloader->setHeaderPause(UpdateThread::DefaultHeaderPauseMs);
        else
            device.setSilentFor(1); // the header's resend comes kCalm later
        const QByteArray bytes = patternImage(5000, 7);
        choose(image("fw.bin", bytes));
        dialog->show();
        button("updata")->click();
        QTRY_VERIFY(device.receivedCount() >= 1);
        if (pause) {
            // The answer written shows only that the device has replied; the short wait lets the
            // downloader read it and enter its pause.
            QTRY_VERIFY(!device.writtenAnswers().isEmpty());
            QTest::qWait(100); // into the pause
        }
        // close() returns false when the dialog ignores the close event. The recorded wait box
        // returns by itself, so the call does not block.
        QVERIFY(!dialog->close());
        QVERIFY(dialog->isVisible());
        QCOMPARE(prompts->texts(), QStringList{kWait});
        QCOMPARE(prompts->boxes.first().title, QStringLiteral("更新"));
        // Still in that stage: the header alone on the line, answered only
        // in the pause.
        QCOMPARE(device.receivedCount(), 1);
        QCOMPARE(device.writtenAnswers().size(), pause ? 1 : 0);

        // The second box is the completion: the refused close must not have disturbed the
        // download.
        QTRY_COMPARE_WITH_TIMEOUT(prompts->boxes.size(), 2, 20000);
        QCOMPARE(prompts->texts().last(), kDone);
        QVERIFY(device.firmwareComplete());
        QCOMPARE(device.firmwareImage(), bytes);
        QVERIFY(dialog->close());
    }

    // What the dialog refuses before it starts: nothing is sent and it stays
    // enabled.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("choice"); // how the file is chosen
        QTest::newRow("nothing chosen") << "none";
        QTest::newRow("file dialog cancelled") << "cancelled";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("64 MiB") << "huge";
        QTest::newRow("unreadable file") << "unreadable";
    }

    void refusedFiles()
    {
        QFETCH(QString, choice);
        if (choice == "unreadable")
            RUN_WITHOUT_READ_RIGHTS();
        // A device that would answer is connected, so silence on the line proves the refusal and
        // not the lack of a port.
        setUpPorts({Good});
        const QString path = dir.filePath(choice + ".bin");
        if (choice == "cancelled") {
            // A good file is chosen first, then the file dialog is cancelled. The cancel must
            // clear the earlier choice, or the press below would start a download.
            choose(image("fine.bin", patternImage(10)));
            choose(QString());
            QVERIFY(dialog->findChild<QLabel *>("label_address")->text().isEmpty());
            QCOMPARE(prompts->lastCaption, QStringLiteral("打开文件"));
            QCOMPARE(prompts->lastFilter, QStringLiteral("Files(*.bin)"));
        } else if (choice != "none") {
            if (choice == "empty")
                QVERIFY(writeFile(path, {}));
            else if (choice == "folder")
                QVERIFY(QDir(dir.path()).mkpath(choice + ".bin"));
            else if (choice == "huge")
                QVERIFY(sparseFile(path, 64 * 1024 * 1024));
            else if (choice == "unreadable") {
                QVERIFY(writeFile(path, patternImage(10)));
                // Permission bits do not bind a privileged account, so taking the read right away
                // is not enough to prove the file unreadable.
                QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
                REQUIRE_UNREADABLE(path);
            }
            choose(path);
        }
        button("updata")->click();
        // Compared right after the click, without waiting: the refusal has to come from the
        // button's slot itself.
        QCOMPARE(prompts->texts(), QStringList{kChooseFirst});
        QVERIFY(prompts->boxes.first().enabled);
        QVERIFY(dialog->isEnabled());
        // Leaves time for a frame sent by mistake to reach the emulator before the count is read.
        QTest::qWait(100);
        QCOMPARE(framesHeard(), 0);
        if (choice == "missing")
            QVERIFY(!QFile::exists(path));
        // Keeps the next row from finding the file. A folder is not removed by this call and stays
        // until the temporary directory goes.
        QFile::remove(path);
    }
};

QTEST_MAIN(TestUpdateDialog)
#include "tst_update_dialog.moc"
