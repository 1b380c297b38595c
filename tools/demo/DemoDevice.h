#pragma once
// The device emulator in a thread of its own, its line listed by the
// port-list layer as a USB serial adapter of the device, ahead of the
// system's own ports.

#include <QString>

class DeviceEmulator;
class QThread;

class DemoDevice
{
public:
    DemoDevice();
    ~DemoDevice();
    DemoDevice(const DemoDevice &) = delete;
    DemoDevice &operator=(const DemoDevice &) = delete;

    // False (see errorString()) when no pseudo-terminal can be had.
    bool start();
    void stop();

    QString portName() const { return path; }
    QString errorString() const { return error; }
    DeviceEmulator *emulator() const { return device; }

private:
    QThread *thread = nullptr;
    DeviceEmulator *device = nullptr;
    QString path;
    QString error;
};
