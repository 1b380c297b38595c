/*
 * Runs a DeviceEmulator in a worker thread and swaps in a port list that puts its line first.
 * start() builds the thread, opens the emulator there and waits for the result; stop() undoes this
 * in reverse and also serves as cleanup after a failed open.
 */
#include "DemoDevice.h"

#include "DeviceEmulator.h"
#include "PortList.h"

#include <QMetaObject>
#include <QThread>

DemoDevice::DemoDevice() = default;

DemoDevice::~DemoDevice()
{
    stop();
}

bool DemoDevice::start()
{
    thread = new QThread;
    thread->setObjectName(QStringLiteral("device emulator"));
    device = new DeviceEmulator;
    device->moveToThread(thread);
    thread->start();
    bool opened = false;
    // The emulator reads in the thread that opens it.
    QMetaObject::invokeMethod(
        device, [this, &opened] { opened = device->open(); }, Qt::BlockingQueuedConnection);
    if (!opened) {
        // Copied out now, as stop() destroys the emulator that holds the text.
        error = device->errorString();
        stop();
        return false;
    }
    path = device->slavePath();
    const QString line = path;
    setPortListFunc([line] {
        QList<PortEntry> ports = systemPortList();
        ports.prepend({line, QStringLiteral("USB-SERIAL CH340")});
        return ports;
    });
    return true;
}

void DemoDevice::stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit stop().
    if (!thread)
        return;
    setPortListFunc({});
    // Destroyed in its own thread, where its notifiers live.
    QMetaObject::invokeMethod(
        device, [this] { delete device; }, Qt::BlockingQueuedConnection);
    device = nullptr;
    thread->quit();
    thread->wait();
    delete thread;
    thread = nullptr;
}
