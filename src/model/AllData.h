#pragma once
// The process-wide parameter model: the parameter block, the device frame
// builder and reply checker, the 276-byte parameter body, the value
// conversions and the settings file. Every member is static; the class is a
// QObject only for its meta-object and is never instantiated.
//
// Pages: convert a typed or dragged gain with dbToSlider and a typed Q with
// qToByte. Both snap a product that lies within 1e-3 of a whole number to it,
// so that a typed -0.2 dB stores 89 and a typed Q of 0.7 stores 7; do not
// truncate "dB * 5 + 90" or "q * 10" yourself.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "LinkTypes.h"
#include "ParamBlock.h"

class QLineEdit;

// Record of an older generic command: subIndex + channel - 1 (both taken as
// unsigned bytes) for channel 1..6, otherwise -1.
int channelSlotIndex(int channel, int subIndex);

class AllData : public QObject
{
    Q_OBJECT

public:
    AllData() = delete;

    // ---- the block and the connection state ----
    static ParamBlock params;
    static CommunicationType currentLink; // empty kind = no device connected
    static QString version;
    static QString model;
    static QString date;
    static bool awaitingHandshake;
    static bool factoryResetPending;
    static int skin;                       // 1 at start
    static int language;                   // 0 Chinese, 1 English
    static QByteArray fileBuffer;          // pushed by (6,5): the last preset file
                                           // loaded, with the panel's master volumes
    static quint8 sequence;
    static QStringList addressParts;
    static QString deviceAddress;
    static QString gateway;
    static QString netmask;

    // A device counts as connected while the current link has a kind.
    static bool isConnected();

    // Start-up defaults of every record (the main window calls this once).
    static void initDefaultData();
    // Every static of the model as at start-up, the block with its
    // defaults: what a test needs between two windows of one process.
    static void resetState();

    // Record of a channel number: 1..5 -> 0..4, 7 -> 6, 8 -> 7; otherwise -1.
    static int channelRecord(int channel);
    // Storage byte of an effect parameter row 0..21 (-1 outside).
    static int effectRowByte(int row);

    // ---- device command frames ----
    static QByteArray buildPayload(int type, int code, int index, int extra);
    static SendPack buildFrame(int type, int code, int index, int extra = -1,
                               int = 0, int = 0, int = 0);
    // Reply head of a command; buildFrame uses it.
    static QByteArray replyHeadFor(int type, int code);
    // Bitwise NOT of the 8-bit sum of the bytes.
    static quint8 checkByte(const QByteArray &payload);
    // The frame of a payload: start bytes, 16-bit length, payload, check
    // byte. Every frame on the line has it, the firmware download's too; a
    // payload must fit the 16-bit length.
    static QByteArray envelope(const QByteArray &payload);

    // ---- the 276-byte parameter body ----
    static constexpr int kBodySize = 276;
    static constexpr int kVolumesSize = 9;
    static QByteArray modelToBytes();
    static void modelFromBytes(QByteArray &data); // consumes from the front
    // The equaliser data block of a channel (the values after its marker);
    // consumes from the front.
    static void dataBlockFromBytes(int channel, QByteArray &data);
    static QByteArray volumesToBytes();
    static void volumesFromBytes(const QByteArray &data);

    // ---- reply checker (FrameCheckFunc) ----
    static bool takeFrame(QByteArray replyHead, QByteArray &buffer,
                          QByteArray &answer, QByteArray &check);

    // ---- value conversions ----
    static float sliderToDb(int position);
    static int dbToSlider(float dB);
    static int qToByte(float q);
    static int hzToSlider(int hz);
    static int sliderToHz(int position);
    static float clampQ(float q);
    static float byteToQ(float b);
    static int clampHz(int hz);
    static float clampDb(float dB);
    static QString sanitizeNumber(const QString &text);

    // ---- settings file (section "config") ----
    static bool readConfig(const QString &fileName, const QString &key, QString &value);
    static bool writeConfig(const QString &fileName, const QString &key, const QString &value);

    // ---- text formatters of 0..127 scales ----
    static QString offsetText(int n);
    static QString delayText(int n);
    static QString freqText1200(int n);
    static QString highFreqText(int n);
    static QString freqText8000(int n);
    static QString balanceText(int n);
    static QString inputLevelText(int n);
    static QString reverbPresetName(int n);
    static QString shortTimeText(int n);
    static QString tripleOffsetText(int n);
    static QString percentText(int n);
    static QString longTimeText(int n);
    static QString percent200Text(int n);
    static QString scale500Text(int n);
    static QString halfMsText(int n);
    static QString scale2000Text(int n);
    static QString minus50Text(int n);
    static QString feedbackText(int n);
    static QString ratioText(int n);
    static QString tableFreqText(int n);
    static QString tableGainText(int n);

    // ---- volume-step scale ----
    static QString volumeStepToText(int step);
    static int volumeTextToStep(const QString &text);
    static void setVolumeText(QLineEdit *edit, int step);

    // ---- older protocol and formats ----
    static int indexToCode(int index);
    static int codeToIndex(int code);
    static SendPack buildLegacyFrame(int type, int code, int index, int extra);
    static SendPack buildLegacyQuery(int n);
    static SendPack buildLegacySumFrame(int type, int code, int index, int extra);
    static QByteArray channelToBytes(int record);
    static constexpr int kLegacyBodySize = 213;
    static QByteArray legacyModelToBytes();
    static void legacyModelFromBytes(QByteArray &data);
    static void setDefaultBands(int record);
    static QByteArray blockToImage(int n);
    static bool blockFromImage(int n, QByteArray &data);
    static quint8 nextSequence();
    static bool splitAddress(QString &text);

    // Trivial hooks of the older interface.
    static void idle();
    static int passLevel(int value);
    static int passCode(int value);
    static int passIndex(int value);
};
