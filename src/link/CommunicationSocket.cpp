/*
 * Binds one UDP socket to a local port and joins the datagrams waiting at each read into a single
 * sigReadyRead. Reading also records the sender's address and port, which writeDevice uses as its
 * destination, so nothing can be sent until a datagram has come in. Closing forgets that peer
 * along with the socket, and the next bind starts without one.
 */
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
    // A socket already bound is kept whatever port is asked for; moving to another port takes a
    // closeDevice first.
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
    // Datagrams of 3 and 5 bytes waiting together leave as one buffer of 8, with no mark of where
    // the first ended.
    while (socket && socket->hasPendingDatagrams()) {
        QByteArray datagram;
        // Sized beforehand because readDatagram throws away whatever does not fit.
        datagram.resize(int(socket->pendingDatagramSize()));
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 got =
            socket->readDatagram(datagram.data(), datagram.size(), &from, &fromPort);
        if (got < 0)
            break;
        datagram.resize(int(got));
        sender = addressToText(from);
        peerAddress = from;
        peerPort = fromPort;
        buffer.append(datagram);
    }
    emit sigReadyRead({kind, sender}, buffer);
}

bool CommunicationSocket::openDevice(const QString &address, int rate)
{
    Q_UNUSED(rate)
    bool ok = false;
    const int port = address.toInt(&ok);
    // Text that is no number converts to 0, which bind would take as any free port, hence the
    // check of ok. The upper bound stops 70000 from being cut to 4464 by the quint16 cast.
    if (!ok || port < 0 || port > 0xFFFF)
        return false;
    return bindPort(port);
}

bool CommunicationSocket::isDeviceOpen() const
{
    return socket && socket->state() == QAbstractSocket::BoundState;
}

bool CommunicationSocket::isOpenFor(const QString &) const
{
    return isDeviceOpen();
}

bool CommunicationSocket::writeDevice(const QByteArray &bytes)
{
    if (!isDeviceOpen() || peerAddress.isNull())
        return false;
    return socket->writeDatagram(bytes, peerAddress, peerPort) == bytes.size();
}

void CommunicationSocket::discardInput()
{
    // A read of zero bytes still takes the whole datagram off the queue, so the loop comes to an
    // end.
    while (socket && socket->hasPendingDatagrams())
        socket->readDatagram(nullptr, 0);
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
    // A socket bound to Any can report an IPv4 sender in mapped IPv6 form, which converts back
    // here; a sender without an IPv4 form becomes the all-zero address.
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
    peerAddress.clear();
    peerPort = 0;
}
