#include "SerialLine.h"

#include <QMetaObject>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

SerialLine::SerialLine(QObject *parent) : QSerialPort(parent)
{
    connect(this, &QSerialPort::errorOccurred, this, &SerialLine::onPortError);
}

SerialLine::~SerialLine()
{
    // QSerialPort's destructor closes a port still open, when this part of
    // the object is gone already.
    disconnect(this, &QSerialPort::errorOccurred, this, &SerialLine::onPortError);
}

bool SerialLine::openLine(const QString &name, int baud)
{
    close();
    setPortName(name);
    ++openings;
    lost = false;
    opening = true;
    const bool opened = open(QIODevice::ReadWrite);
    opening = false;
    if (!opened)
        return false;
    // In this order, after the open; a refusing setter reports itself.
    if (setBaudRate(baud, QSerialPort::AllDirections) && setDataBits(QSerialPort::Data8)
        && setParity(QSerialPort::NoParity) && setStopBits(QSerialPort::OneStop)
        && setFlowControl(QSerialPort::NoFlowControl))
        return true;
    close();
    return false;
}

void SerialLine::close()
{
    if (isOpen())
        QSerialPort::close();
}

void SerialLine::onPortError(QSerialPort::SerialPortError error)
{
    // Every open begins with a report of no error.
    if (error == QSerialPort::NoError)
        return;
    if (opening) {
        emit openError(error);
        return;
    }
    const bool readFailed = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
    if (readFailed && !isHungUp()) {
        // Nothing was there to read, and the port named that after a stale
        // errno: the line itself is fine. After a resource error the port
        // stopped listening for input; its own read turns that back on.
        clearError();
        QSerialPort::readData(nullptr, 0);
        return;
    }
    if (readFailed) {
        if (lost)
            return;
        lost = true;
        const quint32 failed = openings;
        QMetaObject::invokeMethod(
            this, [this, failed] { closeLostLine(failed); }, Qt::QueuedConnection);
    }
    emit lineError(error);
}

bool SerialLine::isHungUp() const
{
#ifdef Q_OS_UNIX
    if (!isOpen())
        return true;
    pollfd line{int(handle()), POLLIN, 0};
    if (::poll(&line, 1, 0) < 0)
        return true;
    return (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    // Without a way to ask, every read error counts as a lost line.
    return true;
#endif
}

void SerialLine::closeLostLine(quint32 opening)
{
    if (opening == openings)
        close();
}
