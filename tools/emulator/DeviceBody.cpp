#include "DeviceBody.h"

namespace {

// One band group of an equaliser: where its arrays start in the body.
struct BandGroup
{
    int type;
    int gain;
    int q;
    int freq; // 16-bit entries, high byte first
    int count;
};

// The effect channel has two groups (echo bands 0..2, reverb bands 3..5)
// under one bypass byte; every other equaliser has one.
struct Equaliser
{
    int channel;
    int bypass;
    BandGroup groups[2];
    int groupCount;
};

const Equaliser equalisers[] = {
    {1, 5, {{6, 13, 20, 27, 7}, {}}, 1},
    {2, 46, {{47, 54, 61, 68, 7}, {}}, 1},
    {3, 113, {{114, 120, 126, 132, 3}, {117, 123, 129, 138, 3}}, 2},
    {4, 146, {{147, 152, 157, 162, 5}, {}}, 1},
    {5, 247, {{248, 251, 254, 257, 3}, {}}, 1},
    {7, 177, {{178, 183, 188, 193, 5}, {}}, 1},
    {8, 208, {{209, 214, 219, 224, 5}, {}}, 1},
};

// A plain command: its value bytes land unchanged at `offset` (16-bit values
// arrive high byte first, as the body keeps them). offset -1: the device
// takes the value but the body has no place for it.
struct Field
{
    int channel;
    int code;
    int offset;
    int length;
};

const Field fields[] = {
    // music
    {1, 1, 263, 1}, {1, 2, 266, 1}, {1, 3, 269, 1}, {1, 5, 0, 2}, {1, 6, 2, 2},
    {1, 7, -1, 1}, {1, 8, -1, 1}, {1, 9, 4, 1}, {1, 17, 272, 1},
    // microphone
    {2, 1, 264, 1}, {2, 2, 267, 1}, {2, 3, 270, 1}, {2, 5, 41, 2}, {2, 6, 43, 2},
    {2, 7, 82, 1}, {2, 9, 45, 1},
    // effect: reverb cuts on 5/6, echo cuts on 7/8, parameter rows in row order
    {3, 1, 265, 1}, {3, 2, 268, 1}, {3, 3, 271, 1}, {3, 5, 109, 2}, {3, 6, 111, 2},
    {3, 7, 105, 2}, {3, 8, 107, 2}, {3, 9, -1, 1}, {3, 32, -1, 1},
    {3, 33, 83, 9}, {3, 34, 92, 13},
    // centre, with the three inputs sent into it
    {4, 1, 144, 1}, {4, 5, 172, 1}, {4, 6, 173, 1}, {4, 7, 174, 1}, {4, 9, 145, 1},
    // subwoofer
    {5, 1, 239, 1}, {5, 2, 242, 1}, {5, 5, 243, 2}, {5, 6, 245, 2}, {5, 8, 241, 1},
    {5, 9, 240, 1},
    // surround
    {7, 1, 175, 1}, {7, 5, 203, 1}, {7, 6, 204, 1}, {7, 7, 205, 1}, {7, 9, 176, 1},
    // main output
    {8, 1, 206, 1}, {8, 2, 237, 1}, {8, 3, 238, 1}, {8, 5, 234, 1}, {8, 6, 235, 1},
    {8, 7, 236, 1}, {8, 9, 207, 1},
};

const Equaliser *equaliserOf(int channel)
{
    for (const Equaliser &e : equalisers)
        if (e.channel == channel)
            return &e;
    return nullptr;
}

void put16(QByteArray &data, int offset, int value)
{
    data[offset] = char((value >> 8) & 0xFF);
    data[offset + 1] = char(value & 0xFF);
}

// Factory band j: flat, Q 0.4, peaking, at 50 Hz plus 80 Hz a band.
void writeFactoryBands(QByteArray &data, const Equaliser &e)
{
    for (int g = 0; g < e.groupCount; ++g) {
        const BandGroup &b = e.groups[g];
        for (int j = 0; j < b.count; ++j) {
            data[b.type + j] = 0;
            data[b.gain + j] = char(90);
            data[b.q + j] = 4;
            put16(data, b.freq + 2 * j, 50 + 80 * j);
        }
    }
}

} // namespace

DeviceBody::DeviceBody() : data(factory()) {}

QByteArray DeviceBody::factory()
{
    QByteArray data(Size, '\0');
    for (const Equaliser &e : equalisers)
        writeFactoryBands(data, e);
    const struct { int offset; int hz; } cuts[] = {
        {0, 20}, {2, 20000},                            // music
        {41, 20}, {43, 20000},                          // microphone
        {105, 20}, {107, 18000}, {109, 20}, {111, 20000}, // echo, reverb
        {243, 20}, {245, 400},                          // subwoofer
    };
    for (const auto &c : cuts)
        put16(data, c.offset, c.hz);
    for (int offset : {269, 270, 271}) // maximum volumes
        data[offset] = char(80);
    data[272] = 1;          // music input 1
    data[PresetOffset] = 1; // preset 1
    return data;
}

bool DeviceBody::setBytes(const QByteArray &bytes)
{
    if (bytes.size() != Size)
        return false;
    data = bytes;
    return true;
}

bool DeviceBody::applyEdit(int channel, int code, const QByteArray &values)
{
    if (code == 4) {
        const Equaliser *e = equaliserOf(channel);
        if (!e || values.size() != 7)
            return false;
        const int band = quint8(values[1]);
        const BandGroup &first = e->groups[0];
        const int groupIndex = band < first.count ? 0 : 1;
        const int entry = groupIndex == 0 ? band : band - first.count;
        if (groupIndex >= e->groupCount || entry >= e->groups[groupIndex].count)
            return false;
        const BandGroup &g = e->groups[groupIndex];
        data[e->bypass] = values[0];
        data[g.type + entry] = values[2];
        data[g.gain + entry] = values[3];
        data[g.q + entry] = values[4];
        data[g.freq + 2 * entry] = values[5];
        data[g.freq + 2 * entry + 1] = values[6];
        return true;
    }
    for (const Field &f : fields) {
        if (f.channel != channel || f.code != code)
            continue;
        if (values.size() != f.length)
            return false;
        if (f.offset >= 0)
            data.replace(f.offset, f.length, values);
        return true;
    }
    return false;
}

bool DeviceBody::resetEqualiser(int channel)
{
    const Equaliser *e = equaliserOf(channel);
    if (!e)
        return false;
    writeFactoryBands(data, *e);
    return true;
}

QByteArray DeviceBody::equaliserBlock(int channel) const
{
    const Equaliser *e = equaliserOf(channel);
    if (!e)
        return {};
    // Array by array; within an array the groups follow each other (for the
    // effect: echo, then reverb).
    QByteArray block;
    for (int g = 0; g < e->groupCount; ++g)
        block.append(data.mid(e->groups[g].type, e->groups[g].count));
    for (int g = 0; g < e->groupCount; ++g)
        block.append(data.mid(e->groups[g].gain, e->groups[g].count));
    for (int g = 0; g < e->groupCount; ++g)
        block.append(data.mid(e->groups[g].q, e->groups[g].count));
    for (int g = 0; g < e->groupCount; ++g)
        block.append(data.mid(e->groups[g].freq, 2 * e->groups[g].count));
    return block;
}

int DeviceBody::bandCount(int channel)
{
    const Equaliser *e = equaliserOf(channel);
    if (!e)
        return 0;
    int n = 0;
    for (int g = 0; g < e->groupCount; ++g)
        n += e->groups[g].count;
    return n;
}
