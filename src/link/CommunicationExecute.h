#pragma once
// The link controller: owns the serial link, writes the queued messages one
// at a time, resends an unanswered one, and hands the answers cut out by the
// installed reply checker to the main window. Lives in a thread of its own.

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>

#include "LateAnswers.h"
#include "LinkStatus.h"
#include "LinkTypes.h"

class QTimer;
class VKCommunicationBase;

class CommunicationExecute : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTransmissions = 10;
    // Bytes kept of a receive buffer that grows while nothing is in flight.
    static constexpr int kIdleBufferCap = 4096;
    // Messages kept of those dropped unsent for a port that had gone.
    static constexpr int kUnsentKept = 256;

    // Created on the first call (from the GUI thread).
    static CommunicationExecute *getInstance();
    // Closes the link and ends the controller's thread, waiting for both;
    // called from the GUI thread before the process-wide statics go. Safe to
    // call when the controller was never created or is already shut down.
    static void shutdown();

    // What the link still owes: the message in flight and those queued
    // behind it, with how long the one in flight has waited for its answer.
    struct Backlog
    {
        QList<SendMesStr> messages; // in flight first
        qint64 waitedMs = 0;        // 0 while nothing is in flight
        // Taken for a port that had gone, so never sent: lost, though the
        // port's end may only now reach whoever gave them.
        QList<SendMesStr> unsent;
    };
    // Asked from another thread, it waits for the link thread's answer; the
    // caller fences the send queue first when what it handed must be in it.
    // Empty once the controller is shut down.
    static Backlog backlog();

    // "SERIAL_PORT:<port>" for the serial link; the kind alone without a name.
    static QString linkKey(const CommunicationType &link);

    // Writes the frame only to the port the message names, and only while
    // that port is the one open.
    void writeToDevice(SendMesStr message);
    SendMesStr takeFirstMessage();
    void sendMessage(SendMesStr message);
    static void clearSendList();
    // Clears the queue, handing back what it held.
    static QList<SendMesStr> takeSendList();

    SendMesStr currentMessage;
    int retryCount = 0;
    VKCommunicationBase *device = nullptr;
    QTimer *resendTimer = nullptr;
    // Stored by the GUI thread, read by the link thread; changes only from
    // none to the one checker.
    std::atomic<FrameCheckFunc> checkFunc{nullptr};
    QHash<QString, QByteArray> readBuffers;

    static CommunicationExecute *instance;

signals:
    void sigReadyRead(CommunicationType link, QByteArray frame);
    void sigCheck(CommunicationType link, QByteArray check);
    void sigDeviceStatus(CommunicationType link, QString text);
    // The message given up after its last transmission, and the queue that
    // was cleared behind it: what the time-out dropped, so that the receiver
    // can tell work lost behind a message that was none.
    void sigWriteTimeout(SendMesStr message, QList<SendMesStr> dropped);

public slots:
    void onUpdateWrite();
    void Close();
    void onReadData(CommunicationType link, QByteArray bytes);
    void onTimeoutRewrite();
    void onDeviceInit(QString port, int baud);

private:
    CommunicationExecute();
    ~CommunicationExecute() override;
    void takeNextMessage();
    // The message goes to the port open now: a message for a port given up
    // or gone is never written, nor timed.
    bool isForOpenPort(const SendMesStr &message) const;
    // Nothing in flight, no resend due, no late answer awaited, nothing
    // owed to a port gone.
    void forgetInFlight();
    // The message taken goes out, behind a fence when an earlier message of
    // its head may still be answered.
    void startMessage();
    // What goes on the line now: the fence, or the message in flight.
    SendMesStr onTheLine() const;
    Backlog backlogHere() const;
    // Cuts the next answer for what is on the line out of the buffer,
    // passing over those that say they answer an earlier request.
    bool takeAnswer(QByteArray &buffer, QByteArray &frame, QByteArray &checkBytes);
    // The one place where the link's status becomes the main window's text.
    void reportStatus(const CommunicationType &link, const LinkStatus &status);
    // Bytes that arrived before a message's first transmission cannot be its
    // answer: a device that answered an earlier request twice would hand the
    // next request of the same head the older answer.
    void dropEarlierInput();

    // What the link waits for. The wait starts when the message, or the
    // fence ahead of it, first goes out, and lasts until an answer is
    // taken, the time-out is told or the link closes.
    enum class Awaiting {
        Nothing,
        Fence,  // the fence's answer, before the message goes out
        Answer, // the message's own answer
    };
    Awaiting awaiting = Awaiting::Nothing;
    bool inFlight() const { return awaiting != Awaiting::Nothing; }
    QElapsedTimer clock;
    QVector<qint64> sentAt; // the transmissions of what is on the line
    QList<SendMesStr> unsent; // since the port went; the latest kept
    LateAnswers late;
};
