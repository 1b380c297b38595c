#pragma once
// A UDP link: datagrams received on a local port, passed on tagged with the
// sender's IPv4 address. The program offers it but never opens it.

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

    QUdpSocket *socket = nullptr;

public slots:
    void onReadData();
    void onConnected();
    void onDisconnected();
    void onUdpError(QAbstractSocket::SocketError error);
    void onUdpStateChanged(QAbstractSocket::SocketState state);
};
