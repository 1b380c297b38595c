#pragma once
// The serial ports the program may choose from, as (port name, description).
// The default asks the system; tests and the demonstration build put their
// own list in its place.

#include <QList>
#include <QString>

#include <functional>

struct PortEntry
{
    QString name;
    QString description;
};

using PortListFunc = std::function<QList<PortEntry>()>;

// The list the program uses: the installed function's, else the system's.
QList<PortEntry> availablePortList();
// An empty function restores the system's list.
void setPortListFunc(PortListFunc func);

// The system's own list. It is asked again only when the system's serial
// devices may have changed (PortListCache).
QList<PortEntry> systemPortList();

// How a port is described to the program. Off Windows, the driver's text
// says nothing of the adapter, so a CH340 (by its USB ids) is named the way
// the Windows driver names it.
QString describePort(const QString &systemDescription, bool hasUsbIds,
                     quint16 vendorId, quint16 productId);
