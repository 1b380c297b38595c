#pragma once
// A link to the device as the controller sees it: it opens, writes, drops
// unread input and closes, passes raw bytes on and reports its errors. It
// knows nothing of frames.

#include <QByteArray>
#include <QObject>
#include <QString>

#include "LinkStatus.h"
#include "LinkTypes.h"

class VKCommunicationBase : public QObject
{
    Q_OBJECT

public:
    VKCommunicationBase(QString kind, QObject *parent = nullptr);
    ~VKCommunicationBase() override;

    // Opens the link's device; true when it is open. What address and rate
    // mean is the link's own (a port name and a baud rate for the serial
    // link, a local port number for the UDP link, which has no rate).
    virtual bool openDevice(const QString &address, int rate) = 0;
    virtual bool isDeviceOpen() const = 0;
    // Open, and the device a message of this name is meant for (the serial
    // link: the port opened last).
    virtual bool isOpenFor(const QString &name) const = 0;
    // False when nothing could be written, as to a device that is not open.
    virtual bool writeDevice(const QByteArray &bytes) = 0;
    // Drops whatever the device has received and not yet passed on; nothing
    // to do when it is not open.
    virtual void discardInput() = 0;
    // Closes the link's device, deletes it and forgets it. Whoever deletes
    // the link calls this first: the destructor leaves the device alone.
    virtual void closeDevice() = 0;

    QString kind;

signals:
    void sigReadyRead(CommunicationType link, QByteArray bytes);
    void sigCommunicationError(CommunicationType link, QString text);
    void sigInitError(CommunicationType link, QString text);
    // A port error of the serial link; the controller makes its text.
    void sigLinkStatus(CommunicationType link, LinkStatus status);
};
