/*
 * Runs one serial line for the link. The port object is made on the first open, reused when the
 * line is opened again and deleted on close. What it receives or reports goes out as signals
 * tagged with the kind and the port name, and writes are refused unless the port is open.
 */
#include "CommunicationSerialPort.h"

#include <QThread>

CommunicationSerialPort::CommunicationSerialPort(QString kind, QObject *parent)
    : VKCommunicationBase(std::move(kind), parent)
{
}

CommunicationSerialPort::~CommunicationSerialPort() = default;

bool CommunicationSerialPort::initDevice(QString name, int baud)
{
    // Set before the open, so that an error reported while opening already carries the new name.
    portName = name;
    if (!port) {
        // Connected only when the port is made: connecting again on a reopen would run each slot
        // twice per signal.
        port = new SerialLine;
        connect(port, SIGNAL(readyRead()), this, SLOT(readData()));
        connect(port, SIGNAL(openError(QSerialPort::SerialPortError)), this,
                SLOT(SerialError(QSerialPort::SerialPortError)));
        connect(port, SIGNAL(lineError(QSerialPort::SerialPortError)), this,
                SLOT(SerialError(QSerialPort::SerialPortError)));
    }
    return port->openLine(portName, baud);
}

bool CommunicationSerialPort::openDevice(const QString &address, int rate)
{
    return initDevice(address, rate);
}

bool CommunicationSerialPort::isDeviceOpen() const
{
    return port && port->isOpen();
}

bool CommunicationSerialPort::isOpenFor(const QString &name) const
{
    return isDeviceOpen() && name == portName;
}

bool CommunicationSerialPort::writeDevice(const QByteArray &bytes)
{
    // True means the port accepted every byte into its buffer, not that they have left the line.
    return isDeviceOpen() && port->write(bytes) == bytes.size();
}

void CommunicationSerialPort::discardInput()
{
    // Also what the driver holds, not only the bytes read into the port.
    if (isDeviceOpen())
        port->clear(QSerialPort::Input);
}

void CommunicationSerialPort::readData()
{
    if (!port)
        return;
    QByteArray bytes;
    while (port->bytesAvailable() > 0)
        bytes.append(port->readAll());
    // Blocks this thread after the drain; bytes that come meanwhile are not in this array and
    // arrive with a later readyRead.
    QThread::msleep(kReadPauseMs);
    emit sigReadyRead({kind, portName}, bytes);
}

void CommunicationSerialPort::SerialError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    sendErrorMessage(LinkStatus::portError(int(error)));
}

void CommunicationSerialPort::sendErrorMessage(const LinkStatus &status)
{
    emit sigLinkStatus({kind, portName}, status);
}

void CommunicationSerialPort::closeDevice()
{
    if (!port)
        return;
    port->close();
    delete port;
    port = nullptr;
}
