#pragma once
// Drives the two link singletons the way the main window does, and records
// what the controller reports, in the test thread. The singletons live for
// the whole process: reset() closes the link and empties the queue between
// test functions.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

#include "LinkTypes.h"

class CommunicationExecute;

QByteArray frameOf(const QByteArray &payload);
QByteArray ackHead(int type, int code); // BD A5 00 02 type code check
QByteArray bytesOf(const char *hex);    // "BD A5 00" -> bytes

class LinkHarness : public QObject
{
    Q_OBJECT

public:
    LinkHarness();

    static CommunicationType serialLink(const QString &port);

    // Opens the port through the controller; true on "INIT_DONE".
    bool openPort(const QString &path);
    // Queues a frame with its reply head for the open port.
    void send(const QByteArray &frame, const QByteArray &replyHead);
    void sendTo(const CommunicationType &link, const QByteArray &frame,
                const QByteArray &replyHead);

    // Waits until the queue thread has handled everything sent so far.
    void flushQueue();
    QList<QByteArray> queuedFrames();
    QList<int> queuedTimeouts();
    // Runs f in the link thread and waits for it.
    void inLinkThread(const std::function<void()> &f);
    void reset();

    CommunicationExecute *controller = nullptr;
    QString port;

    // What reached the test thread, in order of arrival.
    QList<QByteArray> answers;
    QStringList statuses;
    int timeouts = 0;
    // Of the last time-out: the message given up, the queue cleared behind it.
    SendMesStr givenUp;
    QList<SendMesStr> droppedByTimeout;
    QStringList events; // "answer", "status:<text>", "timeout"
    QElapsedTimer clock;
    qint64 timeoutAt = -1;

signals:
    void sigDisposeData(CommunicationType link, SendPack &pack);

private slots:
    void onReadyRead(CommunicationType link, QByteArray frame);
    void onDeviceStatus(CommunicationType link, QString text);
    void onTimeout(SendMesStr message, QList<SendMesStr> dropped);
};
