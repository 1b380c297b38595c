#pragma once
// The device parameter block, in device units: levels and sends are steps
// 0..80, a band gain is a slider position (90 = 0 dB, 5 steps per dB), a Q is
// stored times ten and frequencies are whole hertz.
//
// Records of ParamBlock::channels: 0 music, 1 microphone, 2 effect (echo
// equaliser, cuts, effect parameters, the bypass byte every effect command
// sends), 3 centre, 4 subwoofer, 5 reverb equaliser of the effect, 6 surround,
// 7 main output. AllData::channelRecord maps a channel number to its record.

#include <cstddef>
#include <cstdint>

constexpr int kBandSlots = 31;
constexpr int kEffectParamCount = 22;
constexpr int kChannelRecords = 8;

struct ChannelParam
{
    uint8_t volume;             // level 0..80
    uint8_t legacyA;            // older channel layout only
    uint8_t legacyB;
    uint8_t fbeMode;            // microphone feedback eliminator 0..3
    uint8_t legacyC;
    uint8_t phase;              // 0 off, 1 on
    uint16_t delay;             // subwoofer, tenths of a millisecond 0..100
    uint8_t legacyBlock[5];
    uint8_t legacyD;
    uint8_t maxVolume;          // 0..80
    uint8_t powerOnVolume;      // 0..80
    uint8_t legacyE;
    uint8_t micVolume;          // microphone into the subwoofer 0..80
    uint8_t musicAux;
    uint8_t inputSelect;        // music input choice + 1 (1..7)
    uint8_t inputGain;          // music input gain choice
    uint8_t leftMute;           // main output: 127 on, 0 off
    uint8_t rightMute;
    uint8_t centreSend;         // this input into the centre 0..80
    uint8_t mainVolume;         // main output level 0..80
    uint8_t mainMusicSend;
    uint8_t mainMicSend;
    uint8_t mainEffectSend;
    uint8_t surroundMusicSend;
    uint8_t surroundMicSend;
    uint8_t surroundEffectSend;
    int32_t lowCut;             // high-pass Hz (effect: echo high-pass)
    int32_t lowCut2;            // effect: reverb high-pass Hz
    int32_t highCut;            // low-pass Hz (effect: echo low-pass)
    int32_t highCut2;           // effect: reverb low-pass Hz
    uint8_t lowCutType;
    uint8_t highCutType;
    uint8_t eqSwitch;           // 1 bypassed, 0 active
    uint8_t bandGain[kBandSlots];
    uint8_t bandQ[kBandSlots];
    int32_t bandFreq[kBandSlots];
    uint8_t bandType[kBandSlots]; // 0 peaking, 1 low shelf, 2 high shelf
    int32_t bandCount;          // bands in use, fixed by the defaults
    // Bytes 0..7 hold the rows 0, 6, 1, 7, 2, 3, 4, 5; from 8 on byte k holds
    // row k. Address them by row through AllData::effectRowByte.
    uint8_t effectParams[kEffectParamCount];
    uint8_t effectAux;
    uint8_t spare[17];          // pads the record to the device's 316 bytes
};

struct ParamBlock
{
    ChannelParam channels[kChannelRecords];
    uint8_t reserve[29612];
    uint8_t mute;               // 0 or 0xFF
    uint8_t panelLock;
    uint8_t userMode;           // current preset 1..8
    uint8_t spare;
};

static_assert(sizeof(ChannelParam) == 316, "a channel record is 316 bytes");
static_assert(sizeof(ParamBlock) == 32144, "the parameter block is 32,144 bytes");
static_assert(offsetof(ParamBlock, mute) == 32140, "the mute byte sits at 32,140");
static_assert(offsetof(ParamBlock, panelLock) == 32141, "panel lock follows the mute byte");
static_assert(offsetof(ParamBlock, userMode) == 32142, "current preset follows the lock");
