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

// The private steps the connection's timers run.
class DeviceConnectionProbe
{
public:
    static void finishDisconnect(DeviceConnection &c) { c.finishDisconnect(); }
    static void rereadAfterReset(DeviceConnection &c) { c.rereadAfterReset(); }
};

namespace {

const QString kFirst = QStringLiteral("/dev/ttyUSB0");
const QString kSecond = QStringLiteral("/dev/ttyUSB1");

const QList<State> kStages = {State::Disconnected,  State::Opening,   State::AwaitingHandshake,
                              State::AwaitingDump,     State::Established, State::Reading,
                              State::Resetting,     State::Disconnecting, State::Closing};

// The events of the way in to each stage. Closing is the box of the
// disconnection, in which the event runs.
const QMap<State, QStringList> kWayIn = {
    {State::Disconnected, {}},
    {State::Opening, {"connect"}},
    {State::AwaitingHandshake, {"connect", "opened"}},
    {State::AwaitingDump, {"connect", "opened", "handshake"}},
    {State::Established, {"connect", "opened", "handshake", "dump"}},
    {State::Reading, {"connect", "opened", "handshake", "dump", "recallCmd"}},
    {State::Resetting, {"connect", "opened", "handshake", "dump", "reset"}},
    {State::Disconnecting, {"connect", "opened", "handshake", "dump", "disconnect"}},
    {State::Closing, {"connect", "opened", "handshake", "dump", "disconnect", "finish"}},
};

// Every event a stage can meet: requests, the link's reports, the device's
// answers (also from the other adapter), the timers' steps and the gate
// questions of the window.
const QStringList kEvents = {
    "connect", "disconnect", "finish", "reread", "reset", "heartbeat", "edit", "store",
    "recallCmd", "eqReset", "leave", "opened", "openFailed", "portError", "portError@other",
    "timeout", "noticeTimeout", "beatTimeout", "beatTimeoutBeforeStore", "storeTimeoutBeforeNotice", "handshake", "handshake@other", "dump", "dump@other", "recall",
    "push", "resetDone", "block", "block@other", "showsConnected?", "takesCommands?",
    "defersCommands?", "holdsPort?", "isChanging?"};

// What the window may offer in each stage, spelt out: shows connected,
// takes commands, defers commands, holds the port, is changing.
const QMap<State, QList<bool>> kGates = {
    {State::Disconnected, {false, false, false, false, false}},
    {State::Opening, {false, false, false, true, true}},
    {State::AwaitingHandshake, {false, false, false, true, true}},
    {State::AwaitingDump, {false, false, false, true, true}},
    {State::Established, {true, true, false, true, false}},
    {State::Reading, {true, false, true, true, false}},
    {State::Resetting, {true, false, true, true, false}},
    {State::Disconnecting, {true, false, true, true, true}},
    {State::Closing, {false, false, false, true, true}},
};
const QStringList kGateEvents = {"showsConnected?", "takesCommands?", "defersCommands?",
                                 "holdsPort?", "isChanging?"};

// The model's flags and the heartbeat in each stage, spelt out: a link is
// current, the handshake is awaited or answered, a factory reset is
// pending, the heartbeat runs.
const QMap<State, QList<bool>> kFlags = {
    {State::Disconnected, {false, false, false, false}},
    {State::Opening, {false, false, false, false}},
    {State::AwaitingHandshake, {false, true, false, false}},
    {State::AwaitingDump, {true, true, false, false}},
    {State::Established, {true, true, false, true}},
    {State::Reading, {true, true, false, true}},
    {State::Resetting, {true, true, true, true}},
    {State::Disconnecting, {true, false, false, false}},
    {State::Closing, {true, false, false, false}},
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
        QObject::connect(connection.get(), &DeviceConnection::hint, [this](const char *text) {
            hints.append(QString::fromUtf8(text));
            if (whileBox)
                whileBox(QString::fromUtf8(text));
        });
    }
    ~Driven() { setPortListFunc({}); }

    void clear()
    {
        sent.clear();
        sentTo.clear();
        opened.clear();
        hints.clear();
        closes = 0;
        answers.clear();
    }

    CommunicationType port(const QString &name) const { return {QStringLiteral("SERIAL_PORT"), name}; }
    static SendMesStr message(int type, int code, int index)
    {
        SendMesStr m;
        m.kind = QStringLiteral("SERIAL_PORT");
        m.frame = AllData::buildFrame(type, code, index, -1).frame;
        return m;
    }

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
            DeviceConnectionProbe::finishDisconnect(c);
        else if (name == "reset")
            c.requestFactoryReset();
        else if (name == "reread")
            DeviceConnectionProbe::rereadAfterReset(c);
        else if (name == "heartbeat")
            c.sendHeartbeat();
        else if (name == "edit")
            c.sendCommand(1, 1, -1, -1);
        else if (name == "store")
            c.sendCommand(6, 4, 3, -1);
        else if (name == "recallCmd")
            c.sendCommand(6, 3, -1, -1);
        else if (name == "eqReset")
            c.sendCommand(5, 16, -1, -1);
        else if (name == "opened")
            c.onStatus(port(from), LinkStatus::opened());
        else if (name == "openFailed")
            c.onStatus(port(from), LinkStatus::openFailed());
        else if (name == "portError")
            c.onStatus(port(from), LinkStatus::portError(8));
        else if (name == "leave")
            c.leave();
        else if (name == "timeout")
            c.onTimeout(message(1, 1, -1), {}); // an edit
        else if (name == "noticeTimeout")
            c.onTimeout(message(6, 1, 0), {});
        // The heartbeat given up, and what the time-out dropped behind it.
        else if (name == "beatTimeout")
            c.onTimeout(message(250, -1, -1), {message(6, 1, 0)});
        else if (name == "beatTimeoutBeforeStore")
            c.onTimeout(message(250, -1, -1), {message(6, 4, 3), message(6, 1, 0)});
        // A store given up, with the notice behind it.
        else if (name == "storeTimeoutBeforeNotice")
            c.onTimeout(message(6, 4, 3), {message(6, 1, 0)});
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
        else if (name == "showsConnected?")
            answers.append(c.showsConnected());
        else if (name == "takesCommands?")
            answers.append(c.takesCommands());
        else if (name == "defersCommands?")
            answers.append(c.defersCommands());
        else if (name == "holdsPort?")
            answers.append(c.holdsPort());
        else if (name == "isChanging?")
            answers.append(c.isChanging());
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
    QList<bool> answers;
    std::function<void(const QString &)> whileBox;
};

// What an event did in a stage.
struct Outcome
{
    State next;
    QStringList sent;
    QStringList opened;
    QStringList hints;
    int closes = 0;
    QList<bool> answers;
};

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestDeviceConnection : public QObject
{
    Q_OBJECT

    // Drives a connection to its stage; Closing runs `inStage` inside the
    // box of the disconnection, every other stage right away.
    static void reach(Driven &d, State stage, const std::function<void()> &inStage)
    {
        if (stage == State::Closing) {
            bool inside = false;
            d.whileBox = [&](const QString &text) {
                if (inside || text != QStringLiteral("连接已断开！"))
                    return;
                inside = true;
                QCOMPARE(d.connection->state(), State::Closing);
                d.clear();
                inStage();
            };
            for (const QString &e : kWayIn.value(stage))
                d.run(e);
            d.whileBox = nullptr;
            return;
        }
        for (const QString &e : kWayIn.value(stage))
            d.run(e);
        QCOMPARE(d.connection->state(), stage);
        d.clear();
        inStage();
    }

    // The cells where something happens, with two adapters listed; in every
    // other cell the stage stays and nothing is sent, opened, shown or closed.
    static QMap<QString, Outcome> exceptions()
    {
        using L = QStringList;
        const L none;
        const QList<bool> yes{true};
        const L lost{"连接超时"};
        QMap<QString, Outcome> m;
        auto cell = [&m](State s, const char *event) -> Outcome & {
            Outcome &o = m[QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(s)))
                           + QLatin1Char('/') + QLatin1String(event)];
            o.next = s;
            return o;
        };
        // The way in.
        cell(State::Disconnected, "connect") = {State::Opening, none, L{kFirst}, none, 0, {}};
        cell(State::Opening, "opened") = {State::AwaitingHandshake, L{"06 01 7f"}, none, none, 0, {}};
        cell(State::Opening, "openFailed") = {State::Opening, none, L{kSecond}, none, 0, {}};
        cell(State::AwaitingHandshake, "handshake") = {State::AwaitingDump, L{"06 02"}, none, none, 0, {}};
        // An unanswered or pulled adapter before the handshake: the next one.
        cell(State::AwaitingHandshake, "timeout") = {State::Opening, none, L{kSecond}, none, 0, {}};
        cell(State::AwaitingHandshake, "portError") = {State::Opening, none, L{kSecond}, none, 0, {}};
        cell(State::AwaitingDump, "dump") = {State::Established, none, none, L{"设备连接完成！"}, 0, {}};
        // Disconnecting on the way in ends the attempt, silently.
        for (State s : {State::Opening, State::AwaitingHandshake, State::AwaitingDump})
            cell(s, "disconnect") = {State::Disconnected, none, none, none, 1, {}};
        // A device shaken hands with that is lost is told at once.
        for (State s : {State::AwaitingDump, State::Established, State::Reading, State::Resetting}) {
            cell(s, "timeout") = {State::Disconnected, none, none, lost, 1, {}};
            cell(s, "portError") = {State::Disconnected, none, none, lost, 1, {}};
        }
        for (State s : {State::Established, State::Reading, State::Resetting}) {
            cell(s, "connect").hints = L{"设备已联机！"};
            cell(s, "disconnect") = {State::Disconnecting, L{"06 01 00"}, none, none, 0, {}};
            cell(s, "heartbeat").sent = L{"fa"};
            cell(s, "push").hints = L{"数据更新完成！"};
        }
        // Established: commands go out; a recall and an equaliser reset are
        // reads, the factory reset a stage of its own.
        cell(State::Established, "edit").sent = L{"01 01 00"};
        cell(State::Established, "store").sent = L{"06 04 03"};
        cell(State::Established, "recallCmd") = {State::Reading, L{"06 03 00"}, none, none, 0, {}};
        cell(State::Established, "eqReset") = {State::Reading, L{"05 10"}, none, none, 0, {}};
        cell(State::Established, "reset") = {State::Resetting, L{"06 06"}, none, none, 0, {}};
        // The answers awaited.
        cell(State::Reading, "recall") = {State::Established, none, none, L{"调用模式完成！"}, 0, {}};
        cell(State::Resetting, "reread").sent = L{"06 02"};
        cell(State::Resetting, "dump") = {State::Established, none, none, L{"恢复出厂成功！"}, 0, {}};
        // The box; the link stays until the notice is answered (see wayOut).
        cell(State::Disconnecting, "finish") = {State::Closing, none, none, L{"连接已断开！"}, 0, {}};
        // A push answered on the way out went out before the notice
        // (a read's answer there: see readsOnTheWayOut).
        for (State s : {State::Disconnecting, State::Closing})
            cell(s, "push").hints = L{"数据更新完成！"};
        // On the way out an edit or a store given up did not reach the
        // device, nor a store the time-out dropped behind a heartbeat: told,
        // also after the box; the notice or a heartbeat given up is no news.
        for (State s : {State::Disconnecting, State::Closing}) {
            for (const char *event : {"timeout", "beatTimeoutBeforeStore", "storeTimeoutBeforeNotice"})
                cell(s, event) = {State::Disconnected, none, none, lost, 1, {}};
        }
        // The program ends: an attempt on the way in with it.
        for (State s : {State::Opening, State::AwaitingHandshake, State::AwaitingDump})
            cell(s, "leave") = {State::Disconnected, none, none, none, 1, {}};
        // Outside the way out, whatever was given up ends the link.
        for (State s : {State::AwaitingHandshake, State::AwaitingDump, State::Established,
                        State::Reading, State::Resetting})
        {
            const QString name = QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(s)));
            for (const char *event : {"/noticeTimeout", "/beatTimeout", "/beatTimeoutBeforeStore",
                                      "/storeTimeoutBeforeNotice"})
                m[name + QLatin1String(event)] = m.value(name + QLatin1String("/timeout"));
        }
        // The gates, as the table above spells them.
        for (State s : kStages) {
            for (int i = 0; i < kGateEvents.size(); ++i)
                cell(s, qPrintable(kGateEvents[i])).answers = QList<bool>{kGates.value(s).at(i)};
        }
        return m;
    }

    static void check(Driven &d, const Outcome &o)
    {
        QCOMPARE(d.connection->state(), o.next);
        QCOMPARE(d.sent, o.sent);
        QCOMPARE(d.opened, o.opened);
        QCOMPARE(d.hints, o.hints);
        QCOMPARE(d.closes, o.closes);
        QCOMPARE(d.answers, o.answers);
        // Everything sent goes to the device shaken hands with, or to the
        // one being shaken hands with.
        for (const QString &to : d.sentTo)
            QCOMPARE(to, d.connection->currentPort());
    }

private slots:
    void initTestCase() { registerLinkMetaTypes(); }
    void init() { AllData::resetState(); }
    void cleanupTestCase() { CommunicationExecute::shutdown(); }

    void everyWayIn()
    {
        for (auto it = kWayIn.cbegin(); it != kWayIn.cend(); ++it) {
            Driven d(2);
            bool reached = false;
            reach(d, it.key(), [&] { reached = d.connection->state() == it.key(); });
            QVERIFY2(reached, QMetaEnum::fromType<State>().valueToKey(int(it.key())));
        }
    }

    void everyStageAndEvent_data()
    {
        QTest::addColumn<State>("stage");
        QTest::addColumn<QString>("event");
        QTest::addColumn<Outcome>("outcome");
        const QMap<QString, Outcome> special = exceptions();
        for (State stage : kStages) {
            const QString name = QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(stage)));
            for (const QString &event : kEvents) {
                const QString key = name + QLatin1Char('/') + event;
                Outcome nothing;
                nothing.next = stage;
                QTest::newRow(qPrintable(key)) << stage << event << special.value(key, nothing);
            }
        }
    }

    void everyStageAndEvent()
    {
        QFETCH(State, stage);
        QFETCH(QString, event);
        QFETCH(Outcome, outcome);
        Driven d(2);
        bool ran = false;
        reach(d, stage, [&] {
            d.run(event);
            check(d, outcome);
            ran = true;
        });
        QVERIFY(ran);
    }

    // Cells that differ with one adapter listed, and a handshake given up.
    void withOneAdapter_data()
    {
        QTest::addColumn<QStringList>("way");
        QTest::addColumn<QString>("event");
        QTest::addColumn<Outcome>("outcome");
        using L = QStringList;
        QTest::newRow("a failed open with none left, silently")
            << L{"connect"} << "openFailed"
            << Outcome{State::Disconnected, {}, {}, {}, 1, {}};
        QTest::newRow("an unanswered handshake with none left")
            << L{"connect", "opened"} << "timeout"
            << Outcome{State::Disconnected, {}, {}, L{"连接超时"}, 1, {}};
        QTest::newRow("a pulled adapter before the handshake, none left")
            << L{"connect", "opened"} << "portError"
            << Outcome{State::Disconnected, {}, {}, L{"连接超时"}, 1, {}};
        QTest::newRow("a late handshake answer after its time-out")
            << L{"connect", "opened", "timeout"} << "handshake"
            << Outcome{State::Disconnected, {}, {}, {}, 0, {}};
        QTest::newRow("connect again after a handshake given up")
            << L{"connect", "opened", "timeout"} << "connect"
            << Outcome{State::Opening, {}, L{kFirst}, {}, 0, {}};
    }

    void withOneAdapter()
    {
        QFETCH(QStringList, way);
        QFETCH(QString, event);
        QFETCH(Outcome, outcome);
        Driven d(1);
        for (const QString &e : way)
            d.run(e);
        d.clear();
        d.run(event);
        check(d, outcome);
    }

    void noAdapterListed()
    {
        Driven d(0);
        d.run("connect");
        check(d, Outcome{State::Disconnected, {}, {}, QStringList{"未找到设备!"}, 0, {}});
    }

    // What is edited while a read is on its way goes out once it is in, built
    // from the block as the read left it; a read among them waits its turn.
    void editsWaitForTheRead_data()
    {
        QTest::addColumn<QStringList>("way");
        QTest::addColumn<QStringList>("meanwhile");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<State>("next");
        using L = QStringList;
        const L in{"connect", "opened", "handshake", "dump"};
        QTest::newRow("a recall") << (in + L{"recallCmd"}) << L{"edit", "edit", "store"}
                                  << "recall" << L{"01 01 00", "06 04 03"} << State::Established;
        QTest::newRow("an equaliser reset")
            << (in + L{"eqReset"}) << L{"edit"} << "block" << L{"01 01 00"} << State::Established;
        QTest::newRow("another equaliser block is not the one awaited")
            << (in + L{"recallCmd"}) << L{"edit"} << "block" << L{} << State::Reading;
        QTest::newRow("a held equaliser reset is a read again")
            << (in + L{"recallCmd"}) << L{"eqReset", "edit"} << "recall" << L{"05 10"}
            << State::Reading;
        QTest::newRow("the factory reset's re-read")
            << (in + L{"reset", "resetDone", "reread"}) << L{"edit"} << "dump" << L{"01 01 00"}
            << State::Established;
        QTest::newRow("the connection's own dump replaces them")
            << L{"connect", "opened", "handshake"} << L{"edit"} << "dump" << L{}
            << State::Established;
    }

    void editsWaitForTheRead()
    {
        QFETCH(QStringList, way);
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, answer);
        QFETCH(QStringList, sent);
        QFETCH(State, next);
        Driven d(2);
        for (const QString &e : way)
            d.run(e);
        d.clear();
        for (const QString &e : meanwhile)
            d.run(e);
        QVERIFY(d.sent.isEmpty());
        d.run(answer);
        QCOMPARE(d.sent, sent);
        QCOMPARE(d.connection->state(), next);
    }

    // The link closes once the box is closed and the notice answered or
    // given up, whichever comes last: what was sent before it went out.
    void wayOut_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<State>("afterBox");
        QTest::addColumn<State>("atEnd");
        QTest::addColumn<int>("closes");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<QStringList>("opened");
        using L = QStringList;
        const L box{"连接已断开！"};
        QTest::newRow("answered before the box")
            << L{"handshake", "finish"} << State::Disconnected << State::Disconnected << 1 << box
            << L{};
        QTest::newRow("answered after the box")
            << L{"finish", "handshake"} << State::Closing << State::Disconnected << 1 << box << L{};
        QTest::newRow("the notice given up after the box")
            << L{"finish", "noticeTimeout"} << State::Closing << State::Disconnected << 1 << box
            << L{};
        QTest::newRow("an edit given up after the box")
            << L{"finish", "timeout"} << State::Closing << State::Disconnected << 1
            << L{"连接已断开！", "连接超时"} << L{};
        QTest::newRow("an edit given up before the box")
            << L{"timeout", "finish"} << State::Disconnected << State::Disconnected << 1
            << L{"连接超时"} << L{};
        QTest::newRow("the adapter pulled after the box, nothing owed")
            << L{"finish", "portError"} << State::Closing << State::Disconnected << 1 << box << L{};
        QTest::newRow("another adapter's answer is none")
            << L{"finish", "handshake@other", "dump"} << State::Closing << State::Closing << 0 << box
            << L{};
        // Asked for once the box said unconnected: carried out when the link
        // is closed.
        QTest::newRow("connect after the box")
            << L{"finish", "connect", "handshake"} << State::Closing << State::Opening << 1 << box
            << L{kFirst};
        QTest::newRow("connect after the box, then an edit given up")
            << L{"finish", "connect", "timeout"} << State::Closing << State::Opening << 1
            << L{"连接已断开！", "连接超时"} << L{kFirst};
        QTest::newRow("connect before the box")
            << L{"connect", "finish", "handshake"} << State::Closing << State::Opening << 1 << box
            << L{kFirst};
        QTest::newRow("the program ends: nothing is started")
            << L{"finish", "connect", "leave", "handshake"} << State::Closing << State::Disconnected
            << 1 << box << L{};
    }

    void wayOut()
    {
        QFETCH(QStringList, events);
        QFETCH(State, afterBox);
        QFETCH(State, atEnd);
        QFETCH(int, closes);
        QFETCH(QStringList, hints);
        QFETCH(QStringList, opened);
        Driven d(2);
        for (const QString &e : kWayIn.value(State::Disconnecting))
            d.run(e);
        d.clear();
        for (const QString &e : events) {
            d.run(e);
            if (e == QLatin1String("finish"))
                QCOMPARE(d.connection->state(), afterBox);
        }
        QCOMPARE(d.connection->state(), atEnd);
        QCOMPARE(d.closes, closes);
        QCOMPARE(d.hints, hints);
        QCOMPARE(d.opened, opened);
    }

    // A read on its way when the user leaves is still taken when it comes,
    // before the link closes, as it is connected: the body loaded with its
    // box, what waited for it sent after the notice; a factory reset's
    // re-read goes out on the way out. The link closes only once it is in;
    // one that never comes is told.
    void readsOnTheWayOut_data()
    {
        QTest::addColumn<QString>("read");     // what is on its way as the user leaves
        QTest::addColumn<QStringList>("events"); // from 断开 on
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<State>("atEnd");
        QTest::addColumn<bool>("loaded");
        using L = QStringList;
        const L box{"连接已断开！"};
        const L in{"调用模式完成！", "连接已断开！"};
        QTest::newRow("a recall's body, then the box")
            << "recallCmd" << L{"disconnect", "recall", "finish", "handshake"}
            << L{"06 01 00", "01 01 00"} << in << State::Disconnected << true;
        QTest::newRow("a recall's body under the box")
            << "recallCmd" << L{"disconnect", "finish", "recall", "handshake"}
            << L{"06 01 00", "01 01 00"} << L{"连接已断开！", "调用模式完成！"}
            << State::Disconnected << true;
        QTest::newRow("a recall's body and the notice's answer before the box")
            << "recallCmd" << L{"disconnect", "recall", "handshake", "finish"}
            << L{"06 01 00", "01 01 00"} << in << State::Disconnected << true;
        QTest::newRow("a recall given up")
            << "recallCmd" << L{"disconnect", "finish", "timeout"} << L{"06 01 00"}
            << L{"连接已断开！", "连接超时"} << State::Disconnected << false;
        QTest::newRow("the adapter pulled with a recall on its way")
            << "recallCmd" << L{"disconnect", "finish", "portError"} << L{"06 01 00"}
            << L{"连接已断开！", "连接超时"} << State::Disconnected << false;
        QTest::newRow("an equaliser reset's block")
            << "eqReset" << L{"disconnect", "block", "finish", "handshake"}
            << L{"06 01 00", "01 01 00"} << box << State::Disconnected << true;
        QTest::newRow("a factory reset, its re-read after the notice")
            << "reset" << L{"disconnect", "resetDone", "finish", "handshake", "reread", "dump"}
            << L{"06 01 00", "06 02", "01 01 00"} << L{"连接已断开！", "恢复出厂成功！"}
            << State::Disconnected << true;
        QTest::newRow("a factory reset, the link waits for its re-read")
            << "reset" << L{"disconnect", "resetDone", "finish", "handshake"} << L{"06 01 00"}
            << box << State::Closing << false;
        QTest::newRow("a factory reset, its re-read given up")
            << "reset" << L{"disconnect", "resetDone", "finish", "handshake", "reread", "timeout"}
            << L{"06 01 00", "06 02"} << L{"连接已断开！", "连接超时"} << State::Disconnected
            << false;
        QTest::newRow("a factory reset, the adapter pulled before its re-read")
            << "reset" << L{"disconnect", "resetDone", "finish", "handshake", "portError"}
            << L{"06 01 00"} << L{"连接已断开！", "连接超时"} << State::Disconnected << false;
        QTest::newRow("a factory reset acknowledged before 断开")
            << "resetAcknowledged" << L{"disconnect", "finish", "handshake", "reread", "dump"}
            << L{"06 01 00", "06 02", "01 01 00"} << L{"连接已断开！", "恢复出厂成功！"}
            << State::Disconnected << true;
    }

    void readsOnTheWayOut()
    {
        QFETCH(QString, read);
        QFETCH(QStringList, events);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, hints);
        QFETCH(State, atEnd);
        QFETCH(bool, loaded);
        Driven d(1);
        for (const QString &e : kWayIn.value(State::Established))
            d.run(e);
        int loads = 0;
        connect(d.connection.get(), &DeviceConnection::loaded, this, [&loads] { ++loads; });
        if (read == QLatin1String("resetAcknowledged")) {
            d.run("reset");
            d.run("resetDone");
        } else {
            d.run(read);
        }
        d.run("edit"); // held for the read
        QVERIFY(d.connection->holdsEdits());
        d.clear();
        for (const QString &e : events) {
            d.run(e);
            const State s = d.connection->state();
            if (s == State::Disconnecting || s == State::Closing) {
                QVERIFY2(AllData::factoryResetPending
                             == (read.startsWith(QLatin1String("reset"))
                                 && d.connection->readOnItsWay()),
                         qPrintable(e));
            }
        }
        QCOMPARE(d.sent, sent);
        QCOMPARE(d.hints, hints);
        QCOMPARE(d.connection->state(), atEnd);
        QCOMPARE(d.closes, atEnd == State::Disconnected ? 1 : 0);
        QCOMPARE(loads, loaded ? 1 : 0);
    }

    // Nobody asked for it: a body, a block or a re-read's dump that comes on
    // the way out from an established connection counts for nothing.
    void unaskedOnTheWayOut_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("a recalled body") << "recall";
        QTest::newRow("an equaliser block") << "block";
        QTest::newRow("a dump") << "dump";
        QTest::newRow("a reset's acknowledgement") << "resetDone";
    }

    void unaskedOnTheWayOut()
    {
        QFETCH(QString, answer);
        Driven d(1);
        for (const QString &e : kWayIn.value(State::Disconnecting))
            d.run(e);
        int loads = 0;
        connect(d.connection.get(), &DeviceConnection::loaded, this, [&loads] { ++loads; });
        d.clear();
        d.run(answer);
        d.run("reread");
        d.run("finish");
        d.run("handshake");
        QCOMPARE(loads, 0);
        QCOMPARE(d.sent, QStringList{});
        QCOMPARE(d.hints, QStringList{"连接已断开！"});
        QCOMPARE(d.connection->state(), State::Disconnected);
    }

    // A lock chosen while a read is on its way (the window has applied it)
    // is newer than the lock byte the read brings: it goes out as the read
    // is in, before what waited for it, and outlasts the reads that follow
    // until the window settles it; should the user leave first, it goes out
    // before the notice.
    void aLockChosenWhileAReadIsOnItsWay_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("bodyLock");
        QTest::addColumn<bool>("leave"); // 断开 before the answer
        QTest::addColumn<QStringList>("sent");
        using L = QStringList;
        QTest::newRow("locked during a recall")
            << "recallCmd" << 1 << 0 << false << L{"06 07 01", "01 01 00"};
        QTest::newRow("unlocked during a recall")
            << "recallCmd" << 0 << 1 << false << L{"06 07 00", "01 01 00"};
        QTest::newRow("locked during a reset")
            << "reset" << 1 << 0 << false << L{"06 02", "06 07 01", "01 01 00"};
        QTest::newRow("locked during a recall, then 断开")
            << "recallCmd" << 1 << 0 << true << L{"06 07 01", "06 01 00", "01 01 00"};
        QTest::newRow("unlocked during a reset, then 断开")
            << "reset" << 0 << 1 << true << L{"06 07 00", "06 01 00", "06 02", "01 01 00"};
    }

    void aLockChosenWhileAReadIsOnItsWay()
    {
        QFETCH(QString, read);
        QFETCH(int, chosen);
        QFETCH(int, bodyLock);
        QFETCH(bool, leave);
        QFETCH(QStringList, sent);
        constexpr int kLockByte = 273; // of the body
        Driven d(1);
        for (const QString &e : kWayIn.value(State::Established))
            d.run(e);
        d.run(read);
        d.run("edit"); // held for the read
        d.clear();
        AllData::params.panelLock = quint8(chosen);
        d.connection->keepLock();
        if (leave)
            d.run("disconnect");
        if (read == QLatin1String("reset")) {
            d.run("resetDone");
            d.run("reread");
        }
        QByteArray body = AllData::modelToBytes();
        body[kLockByte] = char(bodyLock);
        const int code = read == QLatin1String("reset") ? 2 : 3;
        d.connection->onAnswer(d.port(d.connection->currentPort()), answer({6, code}, body));
        QCOMPARE(int(AllData::params.panelLock), chosen);
        QCOMPARE(d.sent, sent);
        if (leave)
            return;
        // A recall the window held before the lock: its lock byte gives way
        // too, and the lock goes out again after it.
        QCOMPARE(d.connection->state(), State::Established);
        d.clear();
        d.run("recallCmd");
        d.connection->onAnswer(d.port(d.connection->currentPort()), answer({6, 3}, body));
        QCOMPARE(int(AllData::params.panelLock), chosen);
        QCOMPARE(d.sent, (QStringList{"06 03 00", QStringLiteral("06 07 %1").arg(chosen, 2, 10, QLatin1Char('0'))}));
        // Settled, the next read's lock counts.
        d.connection->settleLock();
        d.clear();
        d.run("recallCmd");
        d.connection->onAnswer(d.port(d.connection->currentPort()), answer({6, 3}, body));
        QCOMPARE(int(AllData::params.panelLock), bodyLock);
        QCOMPARE(d.sent, QStringList{"06 03 00"});
    }

    // An edit held for a read ends with the connection: a held equaliser
    // reset must not reset the next device's channel.
    void heldEditsEndWithTheConnection_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("the line lost") << "portError";
        QTest::newRow("the read given up") << "timeout";
        QTest::newRow("disconnected") << "disconnect";
    }

    void heldEditsEndWithTheConnection()
    {
        QFETCH(QString, end);
        Driven d(1);
        for (const QString &e : kWayIn.value(State::Reading))
            d.run(e);
        d.run("eqReset");
        QVERIFY(d.connection->holdsEdits());
        d.run(end);
        if (end == QLatin1String("disconnect")) {
            d.run("finish");
            d.run("handshake");
        }
        QCOMPARE(d.connection->state(), State::Disconnected);
        QVERIFY(!d.connection->holdsEdits());
        d.clear();
        for (const QString &e : kWayIn.value(State::Established))
            d.run(e);
        d.run("recall");
        QVERIFY(!d.sent.contains(QStringLiteral("05 10")));
    }

    // A lock chosen on the way in is newer than the device's: the dump on
    // its way does not take it back, and the device is told once it is in.
    // One chosen before 连接, or on a way in that ended, gives way to the
    // device's, and so does a lock chosen for a connection that is in: a
    // factory reset's re-read brings the device's. A channel's code 7 is no
    // lock.
    void aLockChosenOnTheWayIn_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("chosen");
        // "lock": the lock sent; "again": the lock in force chosen again;
        // "channel": the microphone's code 7 sent with the block's lock as it is.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("deviceLock");
        QTest::addColumn<int>("lockAtEnd");
        QTest::addColumn<QStringList>("sent");
        // The lock a factory reset's re-read brings, -1 for no reset.
        QTest::addColumn<int>("resetLock");
        using L = QStringList;
        const L in{"connect", "opened", "handshake"};
        QTest::newRow("locked while the dump is on its way")
            << in << 1 << "lock" << L{} << 0 << 1 << L{"06 07 01"} << -1;
        QTest::newRow("unlocked while the dump is on its way")
            << in << 0 << "lock" << L{} << 1 << 0 << L{"06 07 00"} << -1;
        QTest::newRow("locked while the handshake is awaited")
            << L{"connect", "opened"} << 1 << "lock" << L{"handshake"} << 0 << 1 << L{"06 07 01"}
            << -1;
        QTest::newRow("locked while the port opens")
            << L{"connect"} << 1 << "lock" << L{"opened", "handshake"} << 0 << 1 << L{"06 07 01"}
            << -1;
        QTest::newRow("the lock in force chosen again")
            << in << 1 << "again" << L{} << 0 << 1 << L{"06 07 01"} << -1;
        QTest::newRow("the device holds it already")
            << in << 1 << "lock" << L{} << 1 << 1 << L{} << -1;
        QTest::newRow("locked before 连接") << L{} << 1 << "lock" << in << 0 << 0 << L{} << -1;
        QTest::newRow("locked on a way in that ended")
            << L{"connect", "opened"} << 1 << "lock" << (L{"disconnect"} + in) << 0 << 0 << L{}
            << -1;
        QTest::newRow("a channel's code 7 while the dump is on its way")
            << in << 1 << "channel" << L{} << 0 << 0 << L{} << -1;
        QTest::newRow("locked on the way in, then a factory reset unlocks")
            << in << 1 << "lock" << L{} << 0 << 1 << L{"06 07 01"} << 0;
    }

    void aLockChosenOnTheWayIn()
    {
        QFETCH(QStringList, before);
        QFETCH(int, chosen);
        QFETCH(QString, how);
        QFETCH(QStringList, after);
        QFETCH(int, deviceLock);
        QFETCH(int, lockAtEnd);
        QFETCH(QStringList, sent);
        QFETCH(int, resetLock);
        constexpr int kLockByte = 273; // of the body
        Driven d(1);
        for (const QString &e : before)
            d.run(e);
        AllData::params.panelLock = quint8(chosen);
        if (how == QLatin1String("again"))
            d.connection->keepLock();
        else if (how == QLatin1String("channel"))
            d.connection->sendCommand(2, 7, -1, -1);
        else
            d.connection->sendCommand(6, 7, -1, -1);
        for (const QString &e : after)
            d.run(e);
        QCOMPARE(d.connection->state(), State::AwaitingDump);
        QByteArray body = AllData::modelToBytes();
        body[kLockByte] = char(deviceLock);
        d.clear();
        d.connection->onAnswer(d.port(d.connection->currentPort()), answer({6, 2}, body));
        QCOMPARE(d.connection->state(), State::Established);
        QCOMPARE(int(AllData::params.panelLock), lockAtEnd);
        QCOMPARE(d.sent, sent);
        if (resetLock < 0)
            return;
        d.clear();
        for (const char *e : {"reset", "resetDone", "reread"})
            d.run(QString::fromLatin1(e));
        body = AllData::modelToBytes();
        body[kLockByte] = char(resetLock);
        d.connection->onAnswer(d.port(d.connection->currentPort()), answer({6, 2}, body));
        QCOMPARE(d.connection->state(), State::Established);
        QCOMPARE(int(AllData::params.panelLock), resetLock);
        QCOMPARE(d.sent, (QStringList{"06 06", "06 02"}));
    }

    // The model's flags and the heartbeat say what the stage says, in every
    // stage, whichever way it was reached.
    void flagsFollowTheStage_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::newRow("the way in and the reset")
            << QStringList{"connect", "opened", "handshake", "dump", "reset", "dump"};
        QTest::newRow("out by the user") << QStringList{"connect", "opened", "handshake", "dump",
                                                        "reset", "disconnect", "finish",
                                                        "handshake"};
        QTest::newRow("a recall and an equaliser reset")
            << QStringList{"connect", "opened", "handshake", "dump", "recallCmd", "recall",
                           "eqReset", "block"};
        QTest::newRow("a reset cut short by a pulled adapter")
            << QStringList{"connect", "opened", "handshake", "dump", "reset", "portError"};
        QTest::newRow("a handshake given up, then its late answer")
            << QStringList{"connect", "opened", "timeout", "handshake"};
        QTest::newRow("a handshake given up for the next adapter")
            << QStringList{"connect", "opened", "timeout", "opened", "handshake@other",
                           "handshake", "dump"};
        QTest::newRow("an attempt cancelled")
            << QStringList{"connect", "opened", "handshake", "disconnect"};
    }

    void flagsFollowTheStage()
    {
        QFETCH(QStringList, events);
        Driven d(events.contains("handshake@other") ? 2 : 1);
        auto verify = [&](const QString &event) {
            const State s = d.connection->state();
            const QList<bool> flags = kFlags.value(s);
            QVERIFY2(AllData::isConnected() == flags[0], qPrintable(event));
            QVERIFY2(AllData::awaitingHandshake == flags[1], qPrintable(event));
            // On the way out from a reset, until its re-read is in: see
            // readsOnTheWayOut.
            const bool wayOut = s == State::Disconnecting || s == State::Closing;
            if (!wayOut || !d.connection->readOnItsWay())
                QVERIFY2(AllData::factoryResetPending == flags[2], qPrintable(event));
            QVERIFY2(d.heartbeat.isActive() == flags[3], qPrintable(event));
            if (flags[0])
                QCOMPARE(AllData::currentLink.name, d.connection->currentPort());
            // Candidates are kept only until a handshake is answered.
            if (flags[0])
                QVERIFY2(d.connection->portQueue().isEmpty(), qPrintable(event));
        };
        d.whileBox = [&](const QString &) { verify(QStringLiteral("in a box")); };
        for (const QString &event : events) {
            d.run(event);
            verify(event);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeviceConnection)
#include "tst_device_connection.moc"
