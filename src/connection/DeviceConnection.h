#pragma once
// The device connection: the walk over the adapter's ports, the open, the
// handshake, the heartbeat, the time-outs, the disconnection and the routes
// of the device's answers. Its stage is one named state, and it alone
// decides how a click, a status, an answer, a time-out or a timer is taken;
// the model's connection flags and the heartbeat follow the stage, set in
// one place as it changes. The link and the window are reached through
// signals only, so nothing here knows a widget.

#include "LinkStatus.h"
#include "LinkTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

class DeviceConnection : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Disconnected,      // no link current and no port asked for
        Opening,           // a port asked for, its status not yet in; no link current
        AwaitingHandshake, // the port open, the handshake sent; no link current
        Connected,         // the handshake answered: the link is current, its dump asked for
        Established,       // connected, the full dump in, the heartbeat running
        Resetting,         // established, a factory reset sent: the next dump is its re-read
        Disconnecting,     // the notice sent, the heartbeat stopped; the link stays
                           // current until the box of the disconnection is closed
    };
    Q_ENUM(State)

    // What the block took from the device, for the window to show.
    enum class Load { DataBlock, FullDump, RecalledPreset };
    Q_ENUM(Load)

    // The heartbeat runs on the window's timer, which calls sendHeartbeat.
    DeviceConnection(QTimer *heartbeat, QObject *parent);

    State state() const { return stage; }
    // On the way in, connected, or on the way out: the port is the link's.
    bool inUse() const { return stage != State::Disconnected; }
    QStringList portQueue() const { return candidates; }
    QString currentPort() const { return port; }

    // Requests of the menus, the pages and the commands.
    void connectDevice();
    void disconnectDevice();
    void tryFirstPort();
    void sendCommand(int type, int code, int index, int extra);
    void sendCommandTo(const CommunicationType &link, int type, int code, int index, int extra);
    void sendHeartbeat();
    // Sent only once the connection is established; its answer's re-read is
    // then reported as the reset's and not as a connection.
    void requestFactoryReset();

    // Reports of the link.
    void onStatus(const CommunicationType &link, const LinkStatus &status);
    void onTimeout();
    void onAnswer(const CommunicationType &link, QByteArray answer);

    // The deferred steps, run once each by a timer.
    void finishDisconnect();
    void rereadAfterReset();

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
    void enter(State next);
    void openNextPort();
    void linkLost();
    bool isCurrent(const CommunicationType &link) const;
    // The stages in which the current link is the device's.
    bool linkCurrent() const;
    // Connected and not on the way out: what the device says is shown, and
    // the user may disconnect.
    bool connectedToStay() const;

    void onHandshakeAnswer(const CommunicationType &link, const QByteArray &rest);
    void onFullDump(const CommunicationType &link, const QByteArray &rest);
    void onRecalledPreset(const CommunicationType &link, const QByteArray &rest);
    void onPushAnswer(const CommunicationType &link, const QByteArray &rest);
    void onFactoryResetAnswer(const CommunicationType &link, const QByteArray &rest);

    QTimer *heartbeat;
    State stage = State::Disconnected;
    QStringList candidates;
    QString port;
};
