#pragma once
// Stand-in for the sound effect processor on a pseudo-terminal: the program
// (or a test) opens slavePath() like a USB serial adapter, and the emulator
// answers every frame the way the device does. It lives in the thread that
// calls open(); the accessors and switches may be used from any thread.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <random>

class QSocketNotifier;
class QTimer;
class DeviceResponder;
class FrameParser;
class PseudoTerminal;

class DeviceEmulator : public QObject
{
    Q_OBJECT

public:
    static constexpr int BodySize = 276;
    static constexpr int PresetSlots = 8;

    explicit DeviceEmulator(QObject *parent = nullptr);
    ~DeviceEmulator() override;

    // Opens a fresh pseudo-terminal in raw mode; false (see errorString())
    // when the system has none to give. Call it in the thread the emulator
    // lives in: the reader is bound to that thread.
    bool open();
    bool isOpen() const;
    QString slavePath() const;
    QString errorString() const;

    // --- device state ---------------------------------------------------
    QByteArray body() const;
    void setBody(const QByteArray &body); // ignored unless BodySize bytes
    QByteArray presetSlot(int number) const; // 1..8; empty for another number
    void setPresetSlot(int number, const QByteArray &body);
    quint8 panelLock() const;
    bool isLocked() const; // panel-lock byte not 0
    static QByteArray factoryBody();

    // Firmware download: kind of the last header (0 before any), the image
    // reassembled from the data frames, and whether its end frame came.
    int firmwareKind() const;
    QByteArray firmwareImage() const;
    bool firmwareComplete() const;

    // --- what reached the device ----------------------------------------
    // Every complete frame as it came off the line (envelope included),
    // also those with a bad check byte and those a fault switch swallowed.
    QList<QByteArray> receivedFrames() const;
    int receivedCount() const;
    // The same frames, by client session: a session begins each time a
    // client opens the line while none has it open.
    QList<QList<QByteArray>> sessions() const;
    int badCheckCount() const;
    void clearReceived();
    // Every answer as written (after the fault switches shaped it).
    QList<QByteArray> writtenAnswers() const;

    // --- fault switches -------------------------------------------------
    void setAnswerDelay(int ms);          // hold each answer back this long
    void setSilentFor(int transmissions); // ignore the next k frames entirely
    void setWrongCheck(bool on);          // answers carry a wrong check byte
    // Write each answer in two parts: the first `firstBytes` bytes, then the
    // rest after `pauseMs`. firstBytes <= 0 turns it off.
    void setSplitAnswer(int firstBytes, int pauseMs);
    void setGarbagePrefix(const QByteArray &garbage); // bytes before each answer
    void setAnswerTwice(bool on);                     // every answer written twice
    // Every answer written again a while after its first copy, between
    // minMs and maxMs (drawn from a generator seeded with `seed`), as a
    // device or adapter may; the answers behind it are not held back, so
    // the repeat may come after them. minMs <= 0 turns it off.
    void setRepeatLater(int minMs, int maxMs, quint32 seed = 1);
    // Unasked bytes on the line every everyMs while a client has it open,
    // as from a noisy cable; empty bytes or everyMs <= 0 turns it off.
    void setNoise(const QByteArray &bytes, int everyMs);
    // Pull the plug once this many further frames have arrived (the last of
    // them unanswered); 0 turns it off.
    void setUnplugAfter(int frames);
    // Take a pushed preset body (6,5) whole, its nine master volumes too, as
    // a device may; off, the device keeps its own volumes on a push.
    void setPushTakenWhole(bool on);
    void clearFaults();

public slots:
    // Pull the plug now: the line closes and the client's port sees an error.
    void unplug();

signals:
    void frameReceived(const QByteArray &frame);
    void answerWritten(const QByteArray &bytes);
    void unplugged();

private:
    void onReadable();
    void dropNotifier();
    void handleFrame(const QByteArray &frame, const QByteArray &payload, bool checkOk);
    void queueAnswer(QByteArray answer);
    void flushDue();
    void writeNoise();

    struct Pending
    {
        QByteArray bytes;
        qint64 dueMs = 0;
    };
    // Goes in by when it falls due, an answer's parts together: what falls
    // due between them waits, as a line carries one answer at a time.
    void insertPending(const QList<Pending> &parts);
    struct Faults
    {
        int delayMs = 0;
        int silentFor = 0;
        bool wrongCheck = false;
        int splitFirst = 0;
        int splitPauseMs = 0;
        QByteArray garbage;
        bool twice = false;
        int repeatMinMs = 0;
        int repeatMaxMs = 0;
        int unplugAfter = 0;
        QByteArray noise;
        bool pushWhole = false;
    };

    mutable QMutex mutex;
    std::unique_ptr<PseudoTerminal> pty;
    std::unique_ptr<FrameParser> parser;
    std::unique_ptr<DeviceResponder> responder;
    std::deque<Pending> pending;
    qint64 inOrderDueMs = 0; // of the answer queued last, a later repeat aside
    std::mt19937 repeatRng;
    QElapsedTimer clock;
    QTimer *writeTimer = nullptr;
    QTimer *noiseTimer = nullptr;
    QSocketNotifier *notifier = nullptr;
    QSocketNotifier *clientNotifier = nullptr;
    Faults faults;
    QList<QByteArray> frames;
    QList<int> frameSessions; // parallel to frames
    QList<QByteArray> answers;
    int badChecks = 0;
};
