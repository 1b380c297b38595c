#pragma once
// The system's serial-port list, asked for again only when what it depends
// on may have changed. Asking is slow on Linux (libudev builds a device for
// every virtual console, some 15 to 25 ms), while what the answer depends on
// is cheap to read: the tty devices in sysfs, each with the node it gets anew
// whenever it appears, the folder of the device nodes and udev's property
// database. Where the tty folder cannot be read (other systems), and while a
// watched folder has only just changed, every call asks.

#include "PortList.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

class PortListCache
{
public:
    struct Places
    {
        QString ttyClass;     // one entry per tty device
        QStringList watched;  // folders whose changes may change the list
    };
    using Enumerate = std::function<QList<PortEntry>()>;

    // /sys/class/tty, with /dev and /run/udev/data; no tty folder off Linux.
    static Places systemPlaces();

    PortListCache(Places places, Enumerate enumerate);

    QList<PortEntry> ports();

    // What was read of the places; empty when the tty folder cannot be read
    // or a watched folder changed within the last second or two.
    QByteArray stamp() const;

private:
    const Places places;
    const Enumerate enumerate;
    QMutex mutex;
    QByteArray keptStamp;
    QList<PortEntry> kept;
};
