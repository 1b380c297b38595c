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

    // Coalescing key: channel and code (frame bytes 4 and 5; shorter for
    // shorter frames). Equaliser frames add the band byte, so that edits of
    // different bands all reach the device; preset stores add the slot, so
    // that every slot asked for is stored.
    static QByteArray messageKey(const QByteArray &frame);
    static bool isEqualiserFrame(const QByteArray &frame);
    static bool isPresetStore(const QByteArray &frame);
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
