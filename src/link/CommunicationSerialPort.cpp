#include "CommunicationSerialPort.h"

#include <QThread>

CommunicationSerialPort::CommunicationSerialPort(QString kind, QObject *parent)
    : VKCommunicationBase(std::move(kind), parent)
{
}

CommunicationSerialPort::~CommunicationSerialPort() = default;

bool CommunicationSerialPort::initDevice(QString name, int baud)
{
    if (port) {
        if (port->isOpen())
            port->close();
        portName = name;
        port->setPortName(portName);
    } else {
        portName = name;
        port = new QSerialPort;
        port->setPortName(portName);
        connect(port, SIGNAL(readyRead()), this, SLOT(readData()));
        connect(port, SIGNAL(error(QSerialPort::SerialPortError)), this,
                SLOT(SerialError(QSerialPort::SerialPortError)));
    }
    lineLost = false;
    if (!port->open(QIODevice::ReadWrite))
        return false;
    port->setBaudRate(baud, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

bool CommunicationSerialPort::openDevice(const QString &address, int rate)
{
    return initDevice(address, rate);
}

bool CommunicationSerialPort::isDeviceOpen() const
{
    return port && port->isOpen();
}

bool CommunicationSerialPort::writeDevice(const QByteArray &bytes)
{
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
    QThread::msleep(kReadPauseMs);
    emit sigReadyRead({kind, portName}, bytes);
}

void CommunicationSerialPort::SerialError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    const bool lost = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
    if (lost) {
        if (lineLost)
            return;
        lineLost = true;
    }
    sendErrorMessage(LinkStatus::portError(int(error)));
    if (lost) {
        // Not now: the port is in the middle of emitting this error.
        QMetaObject::invokeMethod(this, &CommunicationSerialPort::closeAfterFailure,
                                  Qt::QueuedConnection);
    }
}

void CommunicationSerialPort::closeAfterFailure()
{
    if (port && lineLost && port->isOpen())
        port->close();
}

void CommunicationSerialPort::sendErrorMessage(const LinkStatus &status)
{
    emit sigLinkStatus({kind, portName}, status);
}

void CommunicationSerialPort::closeDevice()
{
    if (!port)
        return;
    // Closing a port that is not open would only report NotOpenError.
    if (port->isOpen())
        port->close();
    delete port;
    port = nullptr;
}
