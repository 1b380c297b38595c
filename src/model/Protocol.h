#pragma once
// The words of the device protocol, shared by the frame builder, the send
// queue, the pages and the reply dispatch. A code means different things on
// different channels, so several names share a number; each names the use.

namespace Channel {
constexpr int Music = 1;
constexpr int Microphone = 2;
constexpr int Effect = 3;
constexpr int Centre = 4;
constexpr int Subwoofer = 5;
constexpr int Device = 6; // the device commands of DeviceCode
constexpr int Surround = 7;
constexpr int MainOutput = 8;
constexpr int Heartbeat = 250;

// Channels whose commands address a record of the parameter block.
constexpr bool isChannel(int channel)
{
    return channel >= Music && channel <= MainOutput && channel != Device;
}
} // namespace Channel

// Parameter codes of the channel commands.
namespace Code {
constexpr int Level = 1;
constexpr int PowerOnVolume = 2;  // music, microphone, effect
constexpr int MaxVolume = 3;      // music, microphone, effect
constexpr int SubwooferMic = 2;   // the microphone level into the subwoofer
constexpr int LeftMute = 2;       // main output
constexpr int RightMute = 3;      // main output
constexpr int Band = 4;           // index = band; the bypass switch sends band 0
constexpr int LowCut = 5;         // music, microphone, subwoofer
constexpr int HighCut = 6;        // music, microphone, subwoofer
constexpr int ReverbHighPass = 5; // effect
constexpr int ReverbLowPass = 6;  // effect
constexpr int MusicSend = 5;      // centre, surround, main output
constexpr int MicSend = 6;        // centre, surround, main output
constexpr int EffectSend = 7;     // centre, surround, main output
constexpr int FeedbackMode = 7;   // microphone
constexpr int MusicAux = 7;       // music
constexpr int EchoHighPass = 7;   // effect
constexpr int InputGain = 8;      // music
constexpr int EchoLowPass = 8;    // effect
constexpr int Delay = 8;          // subwoofer
constexpr int Phase = 9;
constexpr int EffectAux = 9;      // effect (also 32)
constexpr int EqReset = 16;       // answered by the channel's equaliser data block
constexpr int InputSelect = 17;   // music
constexpr int EffectAux2 = 32;    // effect
constexpr int EchoRows = 33;      // effect rows 0..8 in one command
constexpr int ReverbRows = 34;    // effect rows 9..21 in one command

constexpr int EchoRowCount = 9;   // rows below it travel with EchoRows, the rest with ReverbRows
} // namespace Code

// The byte of a main-output mute (Code::LeftMute, Code::RightMute).
namespace Mute {
constexpr int Off = 0;
constexpr int On = 127;
} // namespace Mute

// Sub-codes of the device commands (channel 6).
namespace DeviceCode {
constexpr int Handshake = 1; // value HandshakeOn, or HandshakeOff to disconnect
constexpr int ReadAll = 2;
constexpr int RecallPreset = 3;
constexpr int StorePreset = 4;
constexpr int PushPreset = 5;
constexpr int FactoryReset = 6;
constexpr int PanelLock = 7;

constexpr int HandshakeOn = 127;
constexpr int HandshakeOff = 0;
} // namespace DeviceCode

// Records of ParamBlock::channels.
namespace Record {
constexpr int Music = 0;
constexpr int Microphone = 1;
constexpr int Effect = 2; // echo equaliser, cuts and effect parameters
constexpr int Centre = 3;
constexpr int Subwoofer = 4;
constexpr int Reverb = 5; // the effect's reverb equaliser
constexpr int Surround = 6;
constexpr int MainOutput = 7;
} // namespace Record

namespace Frame {
constexpr unsigned char Start1 = 0xBD;
constexpr unsigned char Start2 = 0xA5;
constexpr int HeaderSize = 4;     // the start bytes and the 16-bit length
constexpr int LengthByte = 2;     // the payload length, high byte first
constexpr int ChannelByte = 4;    // first payload byte
constexpr int CodeByte = 5;
constexpr int ValueByte = 6;      // the first value after [channel][code]
constexpr int BandByte = 7;       // of an equaliser command: after [channel][code][bypass]
constexpr unsigned char DataBlockMarker = 0x10; // second byte of an equaliser data block
constexpr int DataBlockBytesPerBand = 5;        // type, gain, Q, 16-bit frequency
} // namespace Frame

// Band indexes of the effect's equaliser commands: 0..2 are the echo bands of
// Record::Effect, 3..5 the reverb bands 0..2 of Record::Reverb.
namespace EffectBand {
constexpr int FirstReverb = 3;
} // namespace EffectBand

// Handles of the chart's cut filters, in selections and drag reports.
namespace CutHandle {
constexpr int HighPass = 100;
constexpr int LowPass = 200;
} // namespace CutHandle
