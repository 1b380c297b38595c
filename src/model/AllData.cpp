/*
 * Holds the one copy of the parameter model and connection state that the whole process shares,
 * and puts it into its start-up condition. The frame builder reads these statics directly, so a
 * value has to be stored here before the command that carries it is built. The two index mappings
 * translate protocol numbers into positions in the block and answer -1 for numbers that have none,
 * which callers must check before indexing. Settings access is handed on to IniHelper.
 */
#include "AllData.h"

#include "IniHelper.h"
#include "Protocol.h"

#include <cstring>

ParamBlock AllData::params{};
CommunicationType AllData::currentLink;
QString AllData::version;
QString AllData::model;
QString AllData::date;
bool AllData::awaitingHandshake = false;
bool AllData::factoryResetPending = false;
int AllData::skin = 1;
int AllData::language = 0;
QByteArray AllData::fileBuffer;
quint8 AllData::sequence = 0;
QStringList AllData::addressParts;
// Defaults of a network setting that nothing reads.
QString AllData::deviceAddress = QStringLiteral("192.168.1.100");
QString AllData::gateway = QStringLiteral("192.168.1.1");
QString AllData::netmask = QStringLiteral("255.255.255.0");

namespace {

int bandCountOfRecord(int record)
{
    switch (record) {
    case Record::Music: case Record::Microphone: return 7;
    case Record::Effect: case Record::Subwoofer: case Record::Reverb: return 3;
    default: return 5;
    }
}

} // namespace

// Fields not named here, such as delay and the output mutes, keep what they held; resetState
// therefore zeroes the block first.
void AllData::initDefaultData()
{
    for (int r = 0; r < kChannelRecords; ++r) {
        ChannelParam &c = params.channels[r];
        c.legacyA = 127;
        c.phase = 0;
        c.volume = 0;
        c.centreSend = 0;
        c.maxVolume = 80;
        c.powerOnVolume = 0;
        c.fbeMode = 0;
        c.micVolume = 0;
        c.inputSelect = 1;
        c.inputGain = 0;
        c.musicAux = 0;
        c.lowCutType = 6;
        c.highCutType = 6;

        if (r == Record::Effect) {
            c.lowCut = 20; c.highCut = 18000; c.lowCut2 = 20; c.highCut2 = 20000;
        } else if (r == Record::Subwoofer) {
            // The second pair of cut frequencies is left alone for this record.
            c.lowCut = 20; c.highCut = 400;
        } else {
            c.lowCut = 20; c.highCut = 20000; c.lowCut2 = 20; c.highCut2 = 20000;
        }

        c.eqSwitch = 0;
        c.bandCount = bandCountOfRecord(r);

        // All 15 slots are filled, whatever bandCount says. Gain 90 is 0 dB and Q 4 is 0.4 in the
        // scales of sliderToDb and byteToQ. The frequencies run 50, 130, 210 and so on to 530 at
        // slot 6, then in steps of 100 to 1330 at slot 14.
        int hz = 50;
        for (int b = 0; b < 15; ++b) {
            c.bandGain[b] = 90;
            c.bandQ[b] = 4;
            c.bandType[b] = 0;
            c.bandFreq[b] = hz;
            hz += (b < 6) ? 80 : 100;
        }
    }
    ChannelParam &effect = params.channels[Record::Effect];
    std::memset(effect.effectParams, 0, sizeof effect.effectParams);
    effect.effectAux = 0;
    params.channels[Record::Music].legacyE = 0;
    params.panelLock = 0;
}

bool AllData::isConnected()
{
    return !currentLink.kind.isEmpty();
}

void AllData::resetState()
{
    // Has to come before initDefaultData, which sets only part of the block; in the other order
    // the defaults would be wiped.
    std::memset(&params, 0, sizeof params);
    initDefaultData();
    currentLink = CommunicationType();
    version.clear();
    model.clear();
    date.clear();
    awaitingHandshake = false;
    factoryResetPending = false;
    skin = 1;
    language = 0;
    fileBuffer.clear();
    sequence = 0;
    addressParts.clear();
    deviceAddress = QStringLiteral("192.168.1.100");
    gateway = QStringLiteral("192.168.1.1");
    netmask = QStringLiteral("255.255.255.0");
}

int AllData::channelRecord(int channel)
{
    // Record 5, the effect's reverb equaliser, has no channel of its own.
    return Channel::isChannel(channel) ? channel - 1 : -1;
}

// The first eight rows are stored in a different order than they are numbered: row 1 lies in byte
// 2 and row 6 in byte 1. From row 8 on, row and byte agree.
int AllData::effectRowByte(int row)
{
    static const int firstRows[8] = {0, 2, 4, 5, 6, 7, 1, 3}; // row -> byte
    if (row < 0 || row >= kEffectParamCount)
        return -1;
    return row < 8 ? firstRows[row] : row;
}

bool AllData::readConfig(const QString &fileName, const QString &key, QString &value)
{
    return IniHelper::readConfig(fileName, key, value);
}

bool AllData::writeConfig(const QString &fileName, const QString &key, const QString &value)
{
    return IniHelper::writeConfig(fileName, key, value);
}
