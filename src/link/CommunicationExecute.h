#pragma once
// The link controller: owns the serial link, writes the queued messages one
// at a time, resends an unanswered one, and hands the answers cut out by the
// installed reply checker to the main window. Lives in a thread of its own.

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>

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

    // Created on the first call (from the GUI thread).
    static CommunicationExecute *getInstance();
    // Closes the link and ends the controller's thread, waiting for both;
    // called from the GUI thread before the process-wide statics go. Safe to
    // call when the controller was never created or is already shut down.
    static void shutdown();

    // "SERIAL_PORT:<port>" for the serial link; the kind alone without a name.
    static QString linkKey(const CommunicationType &link);

    // Writes the frame only to the port the message names, and only while
    // that port is the one open.
    void writeToDevice(SendMesStr message);
    SendMesStr takeFirstMessage();
    void sendMessage(SendMesStr message);
    static void clearSendList();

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
    void sigWriteTimeout(SendMesStr message);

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
    // Nothing in flight, no resend due, no late answer awaited.
    void forgetInFlight();
    // Cuts the next answer for the message in flight out of the buffer,
    // passing over the late answers of the message before it.
    bool takeAnswer(QByteArray &buffer, QByteArray &frame, QByteArray &checkBytes);
    // The one place where the link's status becomes the main window's text.
    void reportStatus(const CommunicationType &link, const LinkStatus &status);
    // Bytes that arrived before a message's first transmission cannot be its
    // answer: a device that answered an earlier request twice would hand the
    // next request of the same head the older answer.
    void dropEarlierInput();

    // From the first transmission until the answer is accepted, the time-out
    // is reported or the link is closed.
    bool inFlight = false;
    // A message sent k times may still get k-1 answers after the one taken:
    // with the same head they are its own, not the next message's, which
    // is then sent again rather than taken for answered.
    QByteArray lateHead;
    int lateAnswers = 0;
};
