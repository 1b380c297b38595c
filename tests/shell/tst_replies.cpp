// The reply dispatch: answers handed to the main window as the link
// controller hands them out, and the equaliser data blocks end to end.

#include "DeviceShell.h"

#include "Protocol.h"

#include <QToolButton>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// From the current link, or from a port the program is not connected to.
void deliver(MainWindow *w, const QByteArray &answer,
             const CommunicationType &link = AllData::currentLink)
{
    QMetaObject::invokeMethod(w, "onReadyRead", Q_ARG(CommunicationType, link),
                              Q_ARG(QByteArray, answer));
}

// Types, gains, Qs, then big-endian frequencies of the seven bands, and a
// check byte that stays unread.
QByteArray musicBlock()
{
    QByteArray answer = bytes({1, 0x10});
    for (int i = 0; i < 7; ++i)
        answer.append(char(i % 3));
    for (int i = 0; i < 7; ++i)
        answer.append(char(80 + i));
    for (int i = 0; i < 7; ++i)
        answer.append(char(10 + i));
    for (int i = 0; i < 7; ++i)
        answer.append(i == 0 ? bytes({0x4E, 0x20}) : bytes({0x01, char(i)}));
    answer.append(char(0x55));
    return answer;
}

const CommunicationType kOtherPort{QStringLiteral("SERIAL_PORT"), QStringLiteral("/dev/x")};

// The channel's equaliser reset, whose first transmission the device does
// not hear: its block is awaited, and the test delivers it. The device's own
// answer to the resend comes when nothing is awaited any more.
void awaitBlock(MainWindow *w, DeviceEmulator *device, int channel)
{
    const int before = device->receivedCount();
    device->setSilentFor(1);
    MessageCtl reset;
    reset.channel = int16_t(channel);
    reset.code = int8_t(Code::EqReset);
    QMetaObject::invokeMethod(w, "onMessageHandle", Q_ARG(MessageCtl, reset));
    QTRY_COMPARE(device->receivedCount(), before + 1);
}

} // namespace

class TestReplies : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

private slots:
    void initTestCase() { registerLinkMetaTypes(); }
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() { f.reset(); }

    void answersWithoutEffect_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("debugLine");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("a music band's acknowledgement") << bytes({1, 4, 0xFA}) << QString();
        QTest::newRow("the heartbeat's echo") << bytes({0xFA, 0x05}) << QString();
        QTest::newRow("a raw chunk") << bytes({0xBD, 0xA5, 0, 2, 1, 4, 0xFA}) << QString();
        QTest::newRow("handshake answer, nothing awaited")
            << bytes({6, 1, 0xF8}) << QStringLiteral("[ mainwindow ] [ 1049 ] \"01f8\" 6");
        QTest::newRow("6 is no data-block channel")
            << bytes({6, 0x10, 1, 2}) << QStringLiteral("[ mainwindow ] [ 1049 ] \"100102\" 6");
        QTest::newRow("the group byte alone")
            << bytes({6}) << QStringLiteral("[ mainwindow ] [ 1049 ] \"\" 6");
        QTest::newRow("a stored preset's acknowledgement")
            << bytes({6, 4, 0xF5}) << QStringLiteral("[ mainwindow ] [ 1049 ] \"04f5\" 6");
        QTest::newRow("the lock's acknowledgement")
            << bytes({6, 7, 0xF2}) << QStringLiteral("[ mainwindow ] [ 1049 ] \"07f2\" 6");
        // No device is connected: whatever a port says is not the device's.
        QTest::newRow("a data block") << musicBlock() << QString();
        QTest::newRow("a full dump")
            << bytes({6, 2}) + QByteArray(AllData::kBodySize, char(1))
            << QStringLiteral("[ mainwindow ] [ 1049 ] \"02%1\" 6")
                   .arg(QString(QByteArray(AllData::kBodySize, char(1)).toHex()));
        QTest::newRow("a recalled preset")
            << bytes({6, 3}) + QByteArray(AllData::kBodySize, char(2))
            << QStringLiteral("[ mainwindow ] [ 1049 ] \"03%1\" 6")
                   .arg(QString(QByteArray(AllData::kBodySize, char(2)).toHex()));
        QTest::newRow("a pushed file's acknowledgement")
            << bytes({6, 5, 0xF4}) << QStringLiteral("[ mainwindow ] [ 1049 ] \"05f4\" 6");
    }

    void answersWithoutEffect()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, debugLine);
        const QByteArray block = paramBytes();
        const QString title = f->window->windowTitle();
        if (!debugLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine));
        QSignalSpy sent(f->window.get(), &MainWindow::sigDisposeData);
        deliver(f->window.get(), answer, kOtherPort);
        QCOMPARE(paramBytes(), block);
        QCOMPARE(f->window->windowTitle(), title);
        QVERIFY(f->prompts.records.isEmpty());
        QCOMPARE(sent.size(), 0);
        QVERIFY(!isConnected());
    }

    void musicDataBlock()
    {
        EmulatedPorts ports;
        DeviceEmulator *device = ports.add();
        QVERIFY(connectDevice(*f));
        f->prompts.clear();
        // Unasked, a block would undo what was edited since.
        deliver(f->window.get(), musicBlock());
        QCOMPARE(AllData::params.channels[Record::Music].bandFreq[0], 50);
        awaitBlock(f->window.get(), device, Channel::Music);
        // Only the device connected to is heard, and only the channel asked.
        deliver(f->window.get(), musicBlock(), kOtherPort);
        QCOMPARE(AllData::params.channels[Record::Music].bandFreq[0], 50);
        QByteArray other = musicBlock();
        other[0] = char(Channel::Microphone);
        deliver(f->window.get(), other);
        QCOMPARE(AllData::params.channels[Record::Microphone].bandFreq[0], 50);
        deliver(f->window.get(), musicBlock());
        const ChannelParam &music = AllData::params.channels[Record::Music];
        QCOMPARE(music.bandFreq[0], 20000);
        QCOMPARE(music.bandFreq[6], 256 + 6);
        QCOMPARE(int(music.bandType[4]), 1);
        QCOMPARE(int(music.bandGain[2]), 82);
        QCOMPARE(int(music.bandQ[6]), 16);
        QVERIFY(f->prompts.records.isEmpty());
        // The page on the current tab shows it at once.
        QWidget *page = f->a().homeWindow()->findChild<QWidget *>(QStringLiteral("widget_Mus"));
        QVERIFY(page->findChild<QLineEdit *>(QStringLiteral("lineEdit_f1"))->text().startsWith(
            QStringLiteral("20000")));
    }

    // A recalled preset counts only from the device connected to, and only
    // while one is awaited.
    void recalledPresetOfAnotherPort()
    {
        EmulatedPorts ports;
        DeviceEmulator *device = ports.add();
        QVERIFY(connectDevice(*f));
        f->prompts.clear();
        QByteArray body = AllData::modelToBytes();
        body[100] = char(body.at(100) + 7);
        const QByteArray before = paramBytes();
        deliver(f->window.get(), bytes({6, 3}) + body); // not asked for
        QCOMPARE(paramBytes(), before);
        device->setSilentFor(1);
        f->a().recallAction(1)->trigger();
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Reading);
        const QByteArray asked = paramBytes();
        deliver(f->window.get(), bytes({6, 3}) + body, kOtherPort);
        QCOMPARE(paramBytes(), asked);
        QVERIFY(f->prompts.records.isEmpty());
        QCOMPARE(f->a().connection()->state(), DeviceConnection::State::Reading);
        deliver(f->window.get(), bytes({6, 3}) + body);
        QCOMPARE(AllData::modelToBytes(), body);
        QCOMPARE(f->prompts.texts(), QStringList{"调用模式完成！"});
    }

    void shortBlocksReadNothingBeyondThemselves()
    {
        EmulatedPorts ports;
        DeviceEmulator *device = ports.add();
        QVERIFY(connectDevice(*f));
        // Two bytes of the subwoofer's fifteen: the rest counts as 0, and a
        // lone last frequency byte is its high byte.
        awaitBlock(f->window.get(), device, Channel::Subwoofer);
        deliver(f->window.get(), bytes({5, 0x10, 2, 1}));
        const ChannelParam &sub = AllData::params.channels[Record::Subwoofer];
        QCOMPARE(int(sub.bandType[0]), 2);
        QCOMPARE(int(sub.bandType[1]), 1);
        QCOMPARE(int(sub.bandGain[0]), 0);
        QCOMPARE(sub.bandFreq[2], 0);
        QByteArray oneShort = bytes({7, 0x10});
        oneShort.append(QByteArray(5 * 3 + 4 * 2, char(0)));
        oneShort.append(char(0x12));
        QTRY_COMPARE(device->writtenAnswers().size(), 3); // the resend's
        awaitBlock(f->window.get(), device, Channel::Surround);
        deliver(f->window.get(), oneShort);
        QCOMPARE(AllData::params.channels[Record::Surround].bandFreq[4], 0x12 * 256);
    }

    void dataBlocksEndToEnd_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("music") << "widget_Mus";
        QTest::newRow("effect, echo and reverb") << "widget_Eff";
        QTest::newRow("subwoofer") << "widget_Sub";
        QTest::newRow("main output") << "widget_Main";
    }

    void dataBlocksEndToEnd()
    {
        QFETCH(QString, page);
        EmulatedPorts ports;
        DeviceEmulator *device = ports.add();
        QVERIFY(connectDevice(*f));
        QWidget *where = showPage(*f, page);
        typeInto(where->findChild<QLineEdit *>(QStringLiteral("lineEdit_gain1")), QStringLiteral("5"));
        QVERIFY(deviceFollows(device));
        const QByteArray edited = device->body();
        where->findChild<QToolButton *>(QStringLiteral("toolButton_reset"))->click();
        // The device answers the reset with the channel's factory bands as a
        // data block, which the program takes into its record.
        QTRY_VERIFY(device->body() != edited);
        QVERIFY(deviceFollows(device));
        QVERIFY(AllData::modelToBytes() != edited);
    }
};

QTEST_MAIN(TestReplies)
#include "tst_replies.moc"
