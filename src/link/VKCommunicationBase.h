#pragma once
// A link to the device as the controller sees it: raw bytes in, errors as
// text. It knows nothing of frames.

#include <QObject>
#include <QString>

#include "LinkTypes.h"

class VKCommunicationBase : public QObject
{
    Q_OBJECT

public:
    VKCommunicationBase(QString kind, QObject *parent = nullptr);
    ~VKCommunicationBase() override;

    // Closes the link's device, deletes it and forgets it. Whoever deletes
    // the link calls this first: the destructor leaves the device alone.
    virtual void closeDevice() = 0;

    QString kind;

signals:
    void sigReadyRead(CommunicationType link, QByteArray bytes);
    void sigCommunicationError(CommunicationType link, QString text);
    void sigInitError(CommunicationType link, QString text);
};
