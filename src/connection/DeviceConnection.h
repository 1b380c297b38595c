#pragma once
// The device connection: the walk over the adapter's ports, the open, the
// handshake, the heartbeat, the time-outs, the disconnection and the routes
// of the device's answers. Its stage is one named state; the link and the
// window are reached through signals only, so nothing here knows a widget.

#include "LinkTypes.h"
#include "LinkStatus.h"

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
        Connected,         // the handshake answered: the link is current
        Established,       // connected, the full dump in, the heartbeat running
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
    // Connected (the current link has a kind) or on the way there or back:
    // the port is the link's.
    bool inUse() const;
    QStringList portQueue() const { return candidates; }
    QString currentPort() const { return port; }

    // Requests of the menus, the pages and the commands.
    void connectDevice();
    void disconnectDevice();
    void tryFirstPort();
    void sendCommand(int type, int code, int index, int extra);
    void sendCommandTo(const CommunicationType &link, int type, int code, int index, int extra);
    void sendHeartbeat();
    // The reset is sent only while connected; its answer's re-read is then
    // reported as the reset's and not as a connection.
    void requestFactoryReset();

    // Reports of the link.
    void onStatus(const LinkStatus &status);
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
    // Why the link can no longer be used.
    enum class Loss { PortError, Timeout };

    void enter(State next);
    void openNextPort();
    void linkLost(Loss loss);
    void dropLink();

    void onHandshakeAnswer(const CommunicationType &link, const QByteArray &rest);
    void onFullDump(const CommunicationType &link, const QByteArray &rest);
    void onRecalledPreset(const CommunicationType &link, const QByteArray &rest);
    void onPushAnswer(const CommunicationType &link, const QByteArray &rest);
    void onFactoryResetAnswer(const CommunicationType &link, const QByteArray &rest);

    QTimer *heartbeat;
    State stage = State::Disconnected;
    QStringList candidates;
    QString port;
    // From a port request until its "INIT_DONE" or "INIT_ERROR", also while
    // connected (a time-out moves on to the next candidate and keeps the
    // link): the port error that comes with a failed open is the open's own.
    bool openPending = false;
};
