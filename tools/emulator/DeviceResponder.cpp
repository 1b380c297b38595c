#include "DeviceResponder.h"

#include "FrameParser.h"

namespace {

QByteArray pair(int a, int b)
{
    QByteArray p;
    p.append(char(a)).append(char(b));
    return p;
}

// The short acknowledgement: a frame whose payload is [type][code].
QByteArray acknowledge(int type, int code)
{
    return Envelope::wrap(pair(type, code));
}

} // namespace

DeviceResponder::DeviceResponder()
{
    for (int n = 1; n <= Slots; ++n)
        presets[n - 1] = emptySlot(n);
}

QByteArray DeviceResponder::emptySlot(int number)
{
    QByteArray slot = DeviceBody::factory();
    slot[DeviceBody::PresetOffset] = char(number);
    return slot;
}

QByteArray DeviceResponder::answer(const QByteArray &payload)
{
    const int type = quint8(payload[0]);
    if (type == 0xFA)
        return payload.size() == 1 ? Envelope::wrap(payload) : QByteArray(); // heartbeat echo
    if (type == 0xFE)
        return payload.size() == 2 ? Envelope::wrap(firmware.header(quint8(payload[1]))) : QByteArray();
    if (type == 0xFF) {
        if (payload.size() < 2)
            return {};
        const QByteArray ack = firmware.data(quint8(payload[1]), payload.mid(2));
        return ack.isEmpty() ? QByteArray() : Envelope::wrap(ack);
    }
    if (type == 6)
        return deviceCommand(payload);
    if (payload.size() < 2)
        return {};
    const int code = quint8(payload[1]);
    if (code == 16) {
        if (payload.size() != 2 || !body.resetEqualiser(type))
            return {};
        return Envelope::wrap(pair(type, 0x10) + body.equaliserBlock(type));
    }
    if (!body.applyEdit(type, code, payload.mid(2)))
        return {};
    return acknowledge(type, code);
}

QByteArray DeviceResponder::deviceCommand(const QByteArray &payload)
{
    if (payload.size() < 2)
        return {};
    const int code = quint8(payload[1]);
    const QByteArray values = payload.mid(2);
    switch (code) {
    case 1: // handshake (127) or disconnection notice (0)
        if (values.size() != 1)
            return {};
        break;
    case 2: // read everything
        if (!values.isEmpty())
            return {};
        return Envelope::wrap(pair(6, 2) + body.bytes());
    case 3: { // recall the preset named in the command
        const int n = values.size() == 1 ? quint8(values[0]) : 0;
        if (n < 1 || n > Slots)
            return {};
        body.setBytes(presets[n - 1]);
        body.set(DeviceBody::PresetOffset, quint8(n));
        return Envelope::wrap(pair(6, 3) + body.bytes());
    }
    case 4: { // store the current settings as preset n, which becomes current
        const int n = values.size() == 1 ? quint8(values[0]) : 0;
        if (n < 1 || n > Slots)
            return {};
        // As the program marks n current once it has stored, so that the
        // next full dump does not take that back.
        body.set(DeviceBody::PresetOffset, quint8(n));
        presets[n - 1] = body.bytes();
        break;
    }
    case 5: { // a whole body pushed from a preset file
        // By default the device keeps its own master volumes on a push; one
        // that takes the push whole is a switch away.
        const QByteArray volumes = body.bytes().mid(DeviceBody::VolumesOffset, DeviceBody::VolumesSize);
        if (!body.setBytes(values))
            return {};
        if (pushTakenWhole)
            break;
        for (int i = 0; i < DeviceBody::VolumesSize; ++i)
            body.set(DeviceBody::VolumesOffset + i, quint8(volumes[i]));
        break;
    }
    case 6: // factory reset; the stored presets stay
        if (!values.isEmpty())
            return {};
        body.setBytes(DeviceBody::factory());
        break;
    case 7: // panel lock
        if (values.size() != 1)
            return {};
        body.set(DeviceBody::LockOffset, quint8(values[0]));
        break;
    default:
        return {};
    }
    return acknowledge(6, code);
}
