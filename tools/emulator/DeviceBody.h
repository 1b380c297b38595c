#pragma once
// The device's 276-byte parameter body and what each channel edit changes in
// it. The offsets are the device's own table, kept apart from the program's
// model so that a comparison of the two catches a slip in either.

#include <QByteArray>

class DeviceBody
{
public:
    static constexpr int Size = 276;
    // Current, power-on and maximum volumes of music, microphone and effect.
    static constexpr int VolumesOffset = 263;
    static constexpr int VolumesSize = 9;
    static constexpr int LockOffset = 273;
    static constexpr int MuteOffset = 274;
    static constexpr int PresetOffset = 275;

    DeviceBody();
    static QByteArray factory();

    const QByteArray &bytes() const { return data; }
    bool setBytes(const QByteArray &bytes); // false (nothing changed) unless Size bytes
    void set(int offset, quint8 value) { data[offset] = char(value); }
    quint8 at(int offset) const { return quint8(data[offset]); }

    // A channel command (channel, code, the values after them). False when
    // the device has no such command or the values do not fit it; then
    // nothing changes.
    bool applyEdit(int channel, int code, const QByteArray &values);

    // Equaliser reset (code 16): the channel's bands go back to their
    // factory values. False for a channel without an equaliser.
    bool resetEqualiser(int channel);
    // The values of the channel's equaliser data block, 5 bytes per band;
    // empty for a channel without an equaliser.
    QByteArray equaliserBlock(int channel) const;
    static int bandCount(int channel); // 0 for a channel without an equaliser

private:
    QByteArray data;
};
