#pragma once
// What the device does with one frame's payload and what it answers: the
// channel edits, the device commands of group 6, the heartbeat and the
// firmware download.

#include "DeviceBody.h"
#include "FirmwareReceiver.h"

#include <QByteArray>
#include <array>

class DeviceResponder
{
public:
    static constexpr int Slots = 8;

    DeviceResponder();

    // The complete answer frame, or empty when the device stays silent
    // (a command it does not know, values that do not fit).
    QByteArray answer(const QByteArray &payload);

    DeviceBody body;
    std::array<QByteArray, Slots> presets; // slot n at index n - 1
    FirmwareReceiver firmware;
    // A pushed body replaces the master volumes too.
    bool pushTakenWhole = false;

private:
    QByteArray deviceCommand(const QByteArray &payload);
    static QByteArray emptySlot(int number);
};
