// The device connection's stage decides every reaction: each row drives a
// connection from Disconnected to a stage through the events of its way
// in, then hands it one more event and reads what it did: its next stage,
// the frames it sent, the ports it asked for, the boxes and the closes.

#include "AllData.h"
#include "CommunicationExecute.h"
#include "DeviceConnection.h"
#include "MetaTypes.h"
#include "PortList.h"

#include <QTimer>
#include <QtTest>

#include <memory>

using State = DeviceConnection::State;

namespace {

const QString kFirst = QStringLiteral("/dev/ttyUSB0");
const QString kSecond = QStringLiteral("/dev/ttyUSB1");

// The events of the way in to each stage.
const QMap<State, QStringList> kWayIn = {
    {State::Disconnected, {}},
    {State::Opening, {"connect"}},
    {State::AwaitingHandshake, {"connect", "opened"}},
    {State::Connected, {"connect", "opened", "handshake"}},
    {State::Established, {"connect", "opened", "handshake", "dump"}},
    {State::Resetting, {"connect", "opened", "handshake", "dump", "reset"}},
    {State::Disconnecting, {"connect", "opened", "handshake", "dump", "disconnect"}},
};

QByteArray answer(std::initializer_list<int> head, const QByteArray &rest = QByteArray())
{
    QByteArray out;
    for (int b : head)
        out.append(char(b));
    return out + rest;
}

// The payload of a frame as text: "06 01 7f".
QString payloadOf(const QByteArray &frame)
{
    const int length = (quint8(frame.at(2)) << 8) | quint8(frame.at(3));
    return QString::fromLatin1(frame.mid(4, length).toHex(' '));
}

class Driven
{
public:
    explicit Driven(int ports)
    {
        QList<PortEntry> list;
        const QString names[] = {kFirst, kSecond};
        for (int i = 0; i < ports; ++i)
            list.append({names[i], QStringLiteral("USB-SERIAL CH340")});
        list.append({QStringLiteral("/dev/ttyS0"), QStringLiteral("ttyS0")});
        setPortListFunc([list] { return list; });
        connection = std::make_unique<DeviceConnection>(&heartbeat, nullptr);
        QObject::connect(connection.get(), &DeviceConnection::disposeData,
                         [this](CommunicationType link, SendPack &pack) {
                             sent.append(payloadOf(pack.frame));
                             sentTo.append(link.name);
                         });
        QObject::connect(connection.get(), &DeviceConnection::deviceInit,
                         [this](QString port, int baud) {
                             opened.append(port);
                             QCOMPARE(baud, 115200);
                         });
        QObject::connect(connection.get(), &DeviceConnection::closeDevice, [this] { ++closes; });
        QObject::connect(connection.get(), &DeviceConnection::hint,
                         [this](const char *text) { hints.append(QString::fromUtf8(text)); });
    }
    ~Driven() { setPortListFunc({}); }

    void clear()
    {
        sent.clear();
        sentTo.clear();
        opened.clear();
        hints.clear();
        closes = 0;
    }

    CommunicationType port(const QString &name) const { return {QStringLiteral("SERIAL_PORT"), name}; }

    void run(const QString &event)
    {
        DeviceConnection &c = *connection;
        // Reports come from the port asked for or shaken hands with; "@other"
        // sends them from the other adapter.
        const bool other = event.endsWith(QLatin1String("@other"));
        const QString name = event.section(QLatin1Char('@'), 0, 0);
        const QString from = other ? (c.currentPort() == kFirst ? kSecond : kFirst)
                                   : c.currentPort();
        const QByteArray body = AllData::modelToBytes();
        if (name == "connect")
            c.connectDevice();
        else if (name == "disconnect")
            c.disconnectDevice();
        else if (name == "finish")
            c.finishDisconnect();
        else if (name == "reset")
            c.requestFactoryReset();
        else if (name == "reread")
            c.rereadAfterReset();
        else if (name == "heartbeat")
            c.sendHeartbeat();
        else if (name == "opened")
            c.onStatus(port(from), LinkStatus::opened());
        else if (name == "openFailed")
            c.onStatus(port(from), LinkStatus::openFailed());
        else if (name == "portError")
            c.onStatus(port(from), LinkStatus::portError(8));
        else if (name == "timeout")
            c.onTimeout();
        else if (name == "handshake")
            c.onAnswer(port(from), answer({6, 1, 0xF8}));
        else if (name == "dump")
            c.onAnswer(port(from), answer({6, 2}, body));
        else if (name == "recall")
            c.onAnswer(port(from), answer({6, 3}, body));
        else if (name == "push")
            c.onAnswer(port(from), answer({6, 5, 0xF4}));
        else if (name == "resetDone")
            c.onAnswer(port(from), answer({6, 6, 0xF3}));
        else if (name == "block")
            c.onAnswer(port(from), answer({5, 0x10}, QByteArray(15, char(3))));
        else
            QFAIL(qPrintable("unknown event " + event));
    }

    QTimer heartbeat;
    std::unique_ptr<DeviceConnection> connection;
    QStringList sent;
    QStringList sentTo;
    QStringList opened;
    QStringList hints;
    int closes = 0;
};

} // namespace

class TestDeviceConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }
    void init() { AllData::resetState(); }
    void cleanupTestCase() { CommunicationExecute::shutdown(); }

    void everyWayIn()
    {
        for (auto it = kWayIn.cbegin(); it != kWayIn.cend(); ++it) {
            Driven d(2);
            for (const QString &event : it.value())
                d.run(event);
            QCOMPARE(d.connection->state(), it.key());
        }
    }

    void stageAndEvent_data()
    {
        QTest::addColumn<State>("stage");
        QTest::addColumn<int>("ports");
        QTest::addColumn<QString>("event");
        QTest::addColumn<State>("next");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<int>("closes");
        using L = QStringList;
        const L none;
        auto row = [](const char *name) { return &QTest::newRow(name); };

        // The way in, as the device connection has always gone.
        *row("no adapter listed") << State::Disconnected << 0 << "connect" << State::Disconnected
            << none << none << L{"未找到设备!"} << 0;
        *row("connect asks for the first adapter") << State::Disconnected << 2 << "connect"
            << State::Opening << none << L{kFirst} << none << 0;
        *row("opened: the handshake") << State::Opening << 2 << "opened"
            << State::AwaitingHandshake << L{"06 01 7f"} << none << none << 0;
        *row("a failed open takes the next adapter") << State::Opening << 2 << "openFailed"
            << State::Opening << none << L{kSecond} << none << 0;
        *row("a failed open with none left, silently") << State::Opening << 1 << "openFailed"
            << State::Disconnected << none << none << none << 1;
        *row("the open's own port error") << State::Opening << 2 << "portError"
            << State::Opening << none << none << none << 0;
        *row("the handshake answered: read everything") << State::AwaitingHandshake << 2
            << "handshake" << State::Connected << L{"06 02"} << none << none << 0;
        *row("an unanswered handshake takes the next adapter") << State::AwaitingHandshake << 2
            << "timeout" << State::Opening << none << L{kSecond} << none << 0;
        *row("an unanswered handshake with none left") << State::AwaitingHandshake << 1
            << "timeout" << State::Disconnected << none << none << L{"连接超时"} << 1;
        *row("the first dump completes the connection") << State::Connected << 2 << "dump"
            << State::Established << none << none << L{"设备连接完成！"} << 0;
        *row("connect while connected") << State::Established << 2 << "connect"
            << State::Established << none << none << L{"设备已联机！"} << 0;
        *row("the heartbeat") << State::Established << 2 << "heartbeat" << State::Established
            << L{"fa"} << none << none << 0;
        *row("a recalled preset") << State::Established << 2 << "recall" << State::Established
            << none << none << L{"调用模式完成！"} << 0;
        *row("a pushed file") << State::Established << 2 << "push" << State::Established << none
            << none << L{"数据更新完成！"} << 0;
        *row("a data block") << State::Established << 2 << "block" << State::Established << none
            << none << none << 0;
        *row("disconnect: the notice") << State::Established << 2 << "disconnect"
            << State::Disconnecting << L{"06 01 00"} << none << none << 0;
        *row("the disconnection's box, then the close") << State::Disconnecting << 2 << "finish"
            << State::Disconnected << none << none << L{"连接已断开！"} << 1;
        *row("disconnect while not connected") << State::Disconnected << 2 << "disconnect"
            << State::Disconnected << none << none << none << 0;
        *row("factory reset") << State::Established << 2 << "reset" << State::Resetting
            << L{"06 06"} << none << none << 0;
        *row("the reset's re-read") << State::Resetting << 2 << "reread" << State::Resetting
            << L{"06 02"} << none << none << 0;
        *row("the reset's dump") << State::Resetting << 2 << "dump" << State::Established << none
            << none << L{"恢复出厂成功！"} << 0;

        // One connection at a time.
        *row("connect while opening") << State::Opening << 2 << "connect" << State::Opening
            << none << none << none << 0;
        *row("connect while the handshake waits") << State::AwaitingHandshake << 2 << "connect"
            << State::AwaitingHandshake << none << none << none << 0;
        *row("connect while disconnecting") << State::Disconnecting << 2 << "connect"
            << State::Disconnecting << none << none << none << 0;
        *row("disconnect twice") << State::Disconnecting << 2 << "disconnect"
            << State::Disconnecting << none << none << none << 0;

        // Never a silent move to another device; a lost device is told at once.
        *row("a time-out while connected ends it") << State::Established << 2 << "timeout"
            << State::Disconnected << none << none << L{"连接超时"} << 1;
        *row("a time-out before the first dump ends it") << State::Connected << 2 << "timeout"
            << State::Disconnected << none << none << L{"连接超时"} << 1;
        *row("a pulled adapter while connected") << State::Established << 2 << "portError"
            << State::Disconnected << none << none << L{"连接超时"} << 1;
        *row("a pulled adapter during the reset") << State::Resetting << 1 << "portError"
            << State::Disconnected << none << none << L{"连接超时"} << 1;
        *row("a time-out during the reset") << State::Resetting << 1 << "timeout"
            << State::Disconnected << none << none << L{"连接超时"} << 1;
        *row("a pulled adapter before the handshake, another left")
            << State::AwaitingHandshake << 2 << "portError" << State::Opening << none
            << L{kSecond} << none << 0;
        *row("a pulled adapter before the handshake, none left") << State::AwaitingHandshake << 1
            << "portError" << State::Disconnected << none << none << L{"连接超时"} << 1;
        *row("another adapter's port error") << State::Established << 2 << "portError@other"
            << State::Established << none << none << none << 0;

        // Only the device shaken hands with is heard.
        *row("a handshake answer of another adapter") << State::AwaitingHandshake << 2
            << "handshake@other" << State::AwaitingHandshake << none << none << none << 0;
        *row("a handshake answer while connected") << State::Established << 2 << "handshake"
            << State::Established << none << none << none << 0;
        *row("a late handshake answer after its time-out") << State::Disconnected << 1
            << "handshake" << State::Disconnected << none << none << none << 0;
        *row("another adapter's dump") << State::Established << 2 << "dump@other"
            << State::Established << none << none << none << 0;
        *row("another adapter's data block") << State::Established << 2 << "block@other"
            << State::Established << none << none << none << 0;

        // On the way out, answers are no news and nothing is awaited.
        *row("a dump while disconnecting") << State::Disconnecting << 2 << "dump"
            << State::Disconnecting << none << none << none << 0;
        *row("a recalled preset while disconnecting") << State::Disconnecting << 2 << "recall"
            << State::Disconnecting << none << none << none << 0;
        *row("a pushed file while disconnecting") << State::Disconnecting << 2 << "push"
            << State::Disconnecting << none << none << none << 0;
        *row("a time-out while disconnecting") << State::Disconnecting << 2 << "timeout"
            << State::Disconnecting << none << none << none << 0;
        *row("a pulled adapter while disconnecting") << State::Disconnecting << 2 << "portError"
            << State::Disconnecting << none << none << none << 0;
        *row("the reset's re-read while disconnecting") << State::Disconnecting << 2 << "reread"
            << State::Disconnecting << none << none << none << 0;
        *row("a reset before the first dump") << State::Connected << 2 << "reset"
            << State::Connected << none << none << none << 0;
        *row("a time-out while nothing is connected") << State::Disconnected << 2 << "timeout"
            << State::Disconnected << none << none << none << 0;
    }

    void stageAndEvent()
    {
        QFETCH(State, stage);
        QFETCH(int, ports);
        QFETCH(QString, event);
        QFETCH(State, next);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, hints);
        QFETCH(int, closes);

        Driven d(ports);
        QStringList way = kWayIn.value(stage);
        // Disconnected again after a handshake given up, for a late answer.
        if (stage == State::Disconnected && event == QLatin1String("handshake"))
            way = QStringList{"connect", "opened", "timeout"};
        for (const QString &e : way)
            d.run(e);
        QCOMPARE(d.connection->state(), stage);
        d.clear();

        d.run(event);
        QCOMPARE(d.connection->state(), next);
        QCOMPARE(d.sent, sent);
        QCOMPARE(d.opened, opened);
        QCOMPARE(d.hints, hints);
        QCOMPARE(d.closes, closes);
        // Everything sent goes to the device shaken hands with, or to the
        // one being shaken hands with.
        for (const QString &to : d.sentTo)
            QCOMPARE(to, d.connection->currentPort());
    }

    // The model's flags and the heartbeat say what the stage says, in every
    // stage, whichever way it was reached.
    void flagsFollowTheStage_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::newRow("the way in and the reset")
            << QStringList{"connect", "opened", "handshake", "dump", "reset", "dump"};
        QTest::newRow("out by the user") << QStringList{"connect", "opened", "handshake", "dump",
                                                        "reset", "disconnect", "finish"};
        QTest::newRow("a reset cut short by a pulled adapter")
            << QStringList{"connect", "opened", "handshake", "dump", "reset", "portError"};
        QTest::newRow("a handshake given up, then its late answer")
            << QStringList{"connect", "opened", "timeout", "handshake"};
        QTest::newRow("a handshake given up for the next adapter")
            << QStringList{"connect", "opened", "timeout", "opened", "handshake@other",
                           "handshake", "dump"};
    }

    void flagsFollowTheStage()
    {
        QFETCH(QStringList, events);
        Driven d(events.contains("handshake@other") ? 2 : 1);
        for (const QString &event : events) {
            d.run(event);
            const State s = d.connection->state();
            const bool current = s == State::Connected || s == State::Established
                                 || s == State::Resetting || s == State::Disconnecting;
            QVERIFY2(AllData::isConnected() == current, qPrintable(event));
            QVERIFY2(AllData::awaitingHandshake
                         == (s == State::AwaitingHandshake || (current && s != State::Disconnecting)),
                     qPrintable(event));
            QVERIFY2(AllData::factoryResetPending == (s == State::Resetting), qPrintable(event));
            QVERIFY2(d.heartbeat.isActive() == (s == State::Established || s == State::Resetting),
                     qPrintable(event));
            if (current)
                QCOMPARE(AllData::currentLink.name, d.connection->currentPort());
        }
    }
};

QTEST_GUILESS_MAIN(TestDeviceConnection)
#include "tst_device_connection.moc"
