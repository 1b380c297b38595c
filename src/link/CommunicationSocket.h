#pragma once
// A UDP link: datagrams received on a local port, passed on tagged with the
// sender's IPv4 address; written bytes go back to the sender of the last
// datagram, the only peer the link knows. The program offers it but never
// opens it.

#include <QAbstractSocket>
#include <QHostAddress>

#include "VKCommunicationBase.h"

class QUdpSocket;

class CommunicationSocket : public VKCommunicationBase
{
    Q_OBJECT

public:
    CommunicationSocket(QString kind, QObject *parent = nullptr);
    ~CommunicationSocket() override;

    bool bindPort(int port);
    QString addressToText(QHostAddress address);
    void sendErrorMessage(QString text);
    void closeDevice() override;

    // The base's operations: the address of openDevice is the local port
    // number, and the rate means nothing to a socket.
    bool openDevice(const QString &address, int rate) override;
    bool isDeviceOpen() const override;
    // Writes go to the sender of the last datagram, whatever the name.
    bool isOpenFor(const QString &name) const override;
    bool writeDevice(const QByteArray &bytes) override;
    void discardInput() override;

    QUdpSocket *socket = nullptr;

public slots:
    void onReadData();
    void onConnected();
    void onDisconnected();
    void onUdpError(QAbstractSocket::SocketError error);
    void onUdpStateChanged(QAbstractSocket::SocketState state);

private:
    // Sender of the last datagram read; null until one arrives.
    QHostAddress peerAddress;
    quint16 peerPort = 0;
};
