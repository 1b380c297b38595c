#pragma once
// The device connection: the walk over the adapter's ports, the open, the
// handshake, the heartbeat, the time-outs, the disconnection and the routes
// of the device's answers. Its stage is one named state, and it alone
// decides how a click, a status, an answer, a time-out or a timer is taken,
// and what the window may offer; the model's connection flags and the
// heartbeat follow the stage, set in one place as it changes. It reaches
// the link through its signals, and directly only to install the reply
// checker, to have the send queue file what it was handed before a port
// opens, and to ask what the link still owes when the line goes on the way
// out; nothing here knows a widget.

#include "LinkStatus.h"
#include "LinkTypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

class DeviceConnection : public QObject
{
    Q_OBJECT
    friend class DeviceConnectionProbe; // tests

public:
    enum class State {
        Disconnected,      // no port asked for or held
        Opening,           // a port asked for, its status not yet in
        AwaitingHandshake, // the port open, the handshake sent
        AwaitingDump,      // the handshake answered, the dump asked for: edits are not
                           // sent, the dump replaces them; a lock chosen since the
                           // port was asked for is kept against it (keepLock)
        Established,       // the dump in, the heartbeat running: edits go out as they come
        Reading,           // established, a recalled preset or an equaliser block on its
                           // way: edits wait until it is in
        Resetting,         // established, a factory reset sent: edits wait for its re-read
        Disconnecting,     // the notice sent: nothing more goes out but what a read on its
                           // way held back, once the read is in (see readOnItsWay)
        Closing,           // the box of the disconnection shown: the link closes once the
                           // box is closed, the notice answered or given up and the read
                           // on its way in, so that what was sent has reached the device
    };
    Q_ENUM(State)

    // What the block took from the device, for the window to show.
    enum class Load { DataBlock, FullDump, RecalledPreset };
    Q_ENUM(Load)

    // The heartbeat runs on the window's timer, which calls sendHeartbeat.
    DeviceConnection(QTimer *heartbeat, QObject *parent);

    State state() const { return stage; }

    // What the window may offer, by the stage alone.
    // The device counts as connected: the title says so, and the commands
    // that need a device are asked for rather than refused as unconnected.
    bool showsConnected() const;
    // A device command (a preset stored, recalled or pushed, the factory
    // reset, the lock) goes out now; connected but busy otherwise.
    bool takesCommands() const;
    // Connected but busy (a read, a reset or the disconnection under way): a
    // command clicked now is carried out once the stage has moved on, as if
    // clicked then.
    bool defersCommands() const;
    // The adapter's port is the program's, from its open until the link ends.
    bool holdsPort() const;
    // On the way in or out: whether the port stays the program's is not
    // settled yet.
    bool isChanging() const;
    // Edits that wait for a read on its way, to go out once it is in.
    bool holdsEdits() const { return !held.isEmpty(); }
    // A recalled preset, an equaliser block or a factory reset's re-read is
    // still to come: reading, resetting, or on the way out from either. Its
    // answer is taken when it comes, also on the way out.
    bool readOnItsWay() const { return !awaitedRead.isEmpty(); }

    QStringList portQueue() const { return candidates; }
    QString currentPort() const { return port; }

    // Requests of the menus, the pages and the commands. On the way out a
    // connection is started once the way out has ended.
    void connectDevice();
    // Connected: the notice, then the box; on the way in: the attempt ends.
    void disconnectDevice();
    // Sent while established; while a read is on its way, held and sent once
    // it is in, built from what it brought.
    // On the way in the panel lock is the one command kept: see keepLock.
    void sendCommand(int type, int code, int index, int extra);
    // The user chose the panel lock the block now holds. On the way in, or
    // while a read is on its way, the body on its way does not take it back,
    // nor those of the reads that follow, until settleLock: the device is
    // told once the dump or the read is in, and, should the user leave
    // first, before the notice. In any other stage nothing happens here.
    void keepLock();
    // The clicks held before the lock have been carried out: established,
    // the lock no longer outlasts a read; on the way in it is kept as
    // keepLock keeps it.
    void settleLock();
    void sendHeartbeat();
    // Sent only while established; its answer's re-read is then reported as
    // the reset's and not as a connection.
    void requestFactoryReset();
    // The program ends: an attempt on the way in ends here; what is under way
    // otherwise goes on, so that what the link owes can still reach the
    // device; no connection is started any more.
    void leave();

    // Reports of the link.
    void onStatus(const CommunicationType &link, const LinkStatus &status);
    // The message given up after its last transmission, and the queue the
    // time-out cleared behind it.
    void onTimeout(const SendMesStr &givenUp, const QList<SendMesStr> &dropped);
    void onAnswer(const CommunicationType &link, QByteArray answer);

signals:
    // To the link.
    void disposeData(CommunicationType link, SendPack &pack);
    void deviceInit(QString port, int baud);
    void closeDevice();
    // To the window. A hint is a box titled "提示"; the emit returns once
    // the user has closed it.
    void stateChanged(DeviceConnection::State state);
    void hint(const char *text);
    void loaded(DeviceConnection::Load what);

private:
    struct Held
    {
        int type;
        int code;
        int index;
        int extra;
    };

    void enter(State next);
    // The model's flags, from the stage and the read on its way.
    void mirrorFlags();
    void tryFirstPort();
    void openNextPort();
    // The line is gone or the device stopped answering; on the way out,
    // workLost tells whether more than the notice went unanswered.
    void linkLost(bool workLost);
    bool onTheWayIn() const;
    bool onTheWayOut() const;
    // Whether the link still owes the device more than the notice.
    static bool owesWork();
    static bool anyWork(const QList<SendMesStr> &messages);
    void finishDisconnect();
    // The way out ends: the link closes, what is to be said is said, and a
    // connection asked for meanwhile starts.
    void endWayOut(const char *text);
    // The way out: one of its two ends is in; the link closes after both.
    void noticeSettled();
    void closeWhenSettled();
    void rereadAfterReset();
    bool awaitsReset() const;
    // Builds and sends whatever the stage, to the port shaken hands with;
    // the frame sent.
    QByteArray send(int type, int code, int index, int extra);
    // A command of the user's goes out now: a lock sent is no longer owed.
    QByteArray sendNow(const Held &command);
    // What waited for the read goes out, in order, up to the next read among
    // it, which is then on its way (true).
    bool releaseHeld();
    // The read on its way is in: what waited for it goes out; established,
    // the stage moves on.
    void readIn();
    // An answer of the port shaken hands with, while the link is up.
    bool isOurs(const CommunicationType &link) const;

    // What an answer does, before the way out asks whether it is over.
    void take(const CommunicationType &link, QByteArray answer);
    void onHandshakeAnswer(const CommunicationType &link);
    void onFullDump(const QByteArray &rest);
    void onRecalledPreset(const QByteArray &rest);
    // The whole answer, and the block's values after its marker.
    void onDataBlock(const QByteArray &answer, const QByteArray &values);
    void onPushAnswer();
    void onFactoryResetAnswer();

    QTimer *heartbeat;
    // A factory reset's re-read waits this long after its acknowledgement.
    QTimer *rereadTimer;
    State stage = State::Disconnected;
    QStringList candidates;
    // The port asked for, then shaken hands with: "our port".
    QString port;
    // The frame of the recall, equaliser reset or factory reset whose answer
    // is still to come; empty when none is. Kept on the way out.
    QByteArray awaitedRead;
    QList<Held> held;
    // Of the way out: the notice's answer (or its end) is in; the box is
    // closed; the read on its way (the reset itself, for a factory reset)
    // went out before the notice, so that its answer comes before the
    // notice's or not at all.
    bool noticeDone = false;
    bool boxClosed = false;
    bool readBeforeNotice = false;
    // Connect was asked for on the way out.
    bool connectWhenOut = false;
    // The panel lock chosen on the way in or while a read was on its way and
    // not sent yet (on the way out: sent, but newer than the body still on
    // its way), -1 for none.
    int chosenLock = -1;
};
