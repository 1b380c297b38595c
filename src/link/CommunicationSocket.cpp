#include "CommunicationSocket.h"

#include <QDebug>
#include <QUdpSocket>

CommunicationSocket::CommunicationSocket(QString kind, QObject *parent)
    : VKCommunicationBase(std::move(kind), parent)
{
}

CommunicationSocket::~CommunicationSocket() = default;

bool CommunicationSocket::bindPort(int port)
{
    if (socket)
        return true;
    socket = new QUdpSocket;
    if (!socket->bind(QHostAddress::Any, quint16(port))) {
        closeDevice(); // a later call tries again
        return false;
    }
    connect(socket, SIGNAL(readyRead()), this, SLOT(onReadData()));
    connect(socket, SIGNAL(hostFound()), this, SLOT(onReadData()));
    connect(socket, SIGNAL(connected()), this, SLOT(onConnected()));
    connect(socket, SIGNAL(disconnected()), this, SLOT(onDisconnected()));
    connect(socket, SIGNAL(stateChanged(QAbstractSocket::SocketState)), this,
            SLOT(onUdpStateChanged(QAbstractSocket::SocketState)));
    connect(socket, SIGNAL(error(QAbstractSocket::SocketError)), this,
            SLOT(onUdpError(QAbstractSocket::SocketError)));
    return true;
}

void CommunicationSocket::onReadData()
{
    QByteArray buffer;
    QString sender;
    while (socket && socket->hasPendingDatagrams()) {
        QByteArray datagram;
        datagram.resize(int(socket->pendingDatagramSize()));
        QHostAddress from;
        const qint64 got = socket->readDatagram(datagram.data(), datagram.size(), &from);
        if (got < 0)
            break;
        datagram.resize(int(got));
        sender = addressToText(from);
        buffer.append(datagram);
    }
    emit sigReadyRead({kind, sender}, buffer);
}

void CommunicationSocket::onConnected()
{
    qDebug() << "CommunicationSocket::onConnected";
}

void CommunicationSocket::onDisconnected()
{
    qDebug() << "CommunicationSocket::onDisconnected";
}

void CommunicationSocket::onUdpError(QAbstractSocket::SocketError error)
{
    qDebug() << "CommunicationSocket::udpError" << error;
}

void CommunicationSocket::onUdpStateChanged(QAbstractSocket::SocketState state)
{
    qDebug() << "CommunicationSocket::udpStateChanged" << state;
}

QString CommunicationSocket::addressToText(QHostAddress address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return QHostAddress(ok ? v4 : 0u).toString();
}

void CommunicationSocket::sendErrorMessage(QString text)
{
    emit sigCommunicationError({kind, QString()}, text);
}

void CommunicationSocket::closeDevice()
{
    if (!socket)
        return;
    socket->close();
    delete socket;
    socket = nullptr;
}
