#pragma once
// The send queue: turns each device command into a queued message for the
// link controller, in a thread of its own, and coalesces commands that wait
// so that only the latest value of a quickly moved control is sent.

#include <QByteArray>
#include <QList>
#include <QObject>

#include "LinkTypes.h"
#include "SendLists.h"

class VLSendDatahandle : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShortTimeoutMs = 300; // 2-byte frame
    static constexpr int kTimeoutMs = 500;

    // Created on the first call (from the GUI thread, after the controller).
    static VLSendDatahandle *getInstance();
    // Ends the queue's thread once the message it is filing is filed, and
    // waits for it; called from the GUI thread before the controller's.
    static void shutdown();
    // Returns once every command handed to the queue before the call is in
    // the lists, so that a port opened after it cannot be sent any of them
    // (the controller clears the lists when it opens a port). Called from
    // the GUI thread; does nothing before the queue exists or after it ends.
    static void fence();

    // Coalescing key: channel and code (frame bytes 4 and 5; shorter for
    // shorter frames). Equaliser frames add the band byte, so that edits of
    // different bands all reach the device.
    static QByteArray messageKey(const QByteArray &frame);
    static bool isEqualiserFrame(const QByteArray &frame);
    // A command whose meaning depends on what the device holds when it
    // arrives, or that changes all of it: reading, recalling, storing or
    // pushing a preset, the factory reset, an equaliser reset. Nothing
    // queued after one merges with, or moves ahead of, anything before it,
    // and none of them is ever merged.
    static bool isBarrier(const QByteArray &frame);
    static int timeoutFor(const QByteArray &frame);
    // Files one message into the lists (caller holds the lock).
    static void addMessage(QList<SendMesStr> &messages, QList<QByteArray> &keys,
                           const SendMesStr &message);

    static VLSendDatahandle *instance;

signals:
    void sigUpdateWrite();

public slots:
    void onDisposeData(CommunicationType link, SendPack pack);

private:
    VLSendDatahandle();
};
