/*
 * Decides where the port list comes from: an installed function if there is one, else the system's
 * list. The system's list passes through one cache for the whole process, which calls askSystem
 * when it has to ask again. Descriptions are adjusted by describePort on that path only; an
 * installed function's entries are returned as they are.
 */
#include "PortList.h"

#include "PortListCache.h"

#include <QSerialPortInfo>

namespace {

PortListFunc &installedFunc()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static PortListFunc func;
    return func;
}

constexpr quint16 kCh340Vendor = 0x1a86;
constexpr quint16 kCh340Product = 0x7523;
constexpr quint16 kCh340ProductB = 0x5523;

} // namespace

QList<PortEntry> availablePortList()
{
    const PortListFunc &func = installedFunc();
    return func ? func() : systemPortList();
}

void setPortListFunc(PortListFunc func)
{
    installedFunc() = std::move(func);
}

QString describePort(const QString &systemDescription, bool hasUsbIds,
                     quint16 vendorId, quint16 productId)
{
#ifdef Q_OS_WIN
    Q_UNUSED(hasUsbIds)
    Q_UNUSED(vendorId)
    Q_UNUSED(productId)
    return systemDescription;
#else
    if (hasUsbIds && vendorId == kCh340Vendor
        && (productId == kCh340Product || productId == kCh340ProductB))
        return QStringLiteral("USB-SERIAL CH340");
    return systemDescription;
#endif
}

namespace {

QList<PortEntry> askSystem()
{
    QList<PortEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        // Both ids must be present, since a missing one reads as 0.
        const bool ids = info.hasVendorIdentifier() && info.hasProductIdentifier();
        ports.append({info.portName(),
                      describePort(info.description(), ids, info.vendorIdentifier(),
                                   info.productIdentifier())});
    }
    return ports;
}

} // namespace

QList<PortEntry> systemPortList()
{
    // Static so that the kept list outlives the call.
    static PortListCache cache(PortListCache::systemPlaces(), askSystem);
    return cache.ports();
}
