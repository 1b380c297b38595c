/*
 * Passes frames to the send queue and records the answers, statuses and time-outs that the
 * controller reports. openPort() stores the port that send() addresses, so it comes first, while
 * sendTo() takes any link. The queue readers pass a fence and then copy from the shared sendList
 * under sendMutex. Reports are recorded in the harness's own thread, so a test must run its event
 * loop to see them.
 */
#include "LinkHarness.h"

#include "CommunicationExecute.h"
#include "MetaTypes.h"
#include "VLSendDatahandle.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTest>

// The length is two bytes, high byte first, and the check byte is the inverted sum of the payload
// alone. Payload 06 05 sums to 0B and gives BD A5 00 02 06 05 F4.
QByteArray frameOf(const QByteArray &payload)
{
    quint8 sum = 0;
    for (char c : payload)
        sum = quint8(sum + quint8(c));
    QByteArray frame = bytesOf("BD A5");
    frame.append(char(payload.size() >> 8));
    frame.append(char(payload.size() & 0xFF));
    frame.append(payload);
    frame.append(char(~sum));
    return frame;
}

QByteArray ackHead(int type, int code)
{
    QByteArray payload;
    payload.append(char(type));
    payload.append(char(code));
    return frameOf(payload);
}

QByteArray bytesOf(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

LinkHarness::LinkHarness()
{
    // Comes before the connections, since queued delivery needs the argument types registered by
    // name.
    registerLinkMetaTypes();
    controller = CommunicationExecute::getInstance();
    // As the main window: by signature strings, queued by thread affinity.
    connect(controller, SIGNAL(sigReadyRead(CommunicationType,QByteArray)), this,
            SLOT(onReadyRead(CommunicationType,QByteArray)));
    connect(controller, SIGNAL(sigDeviceStatus(CommunicationType,QString)), this,
            SLOT(onDeviceStatus(CommunicationType,QString)));
    connect(controller, SIGNAL(sigWriteTimeout(SendMesStr,QList<SendMesStr>)), this,
            SLOT(onTimeout(SendMesStr,QList<SendMesStr>)));
    connect(this, &LinkHarness::sigDisposeData, VLSendDatahandle::getInstance(),
            &VLSendDatahandle::onDisposeData);
    clock.start();
}

CommunicationType LinkHarness::serialLink(const QString &port)
{
    return {QStringLiteral("SERIAL_PORT"), port};
}

bool LinkHarness::openPort(const QString &path)
{
    port = path;
    // Only statuses from here on count, so an INIT_ report from an earlier opening cannot settle
    // this one.
    const int before = statuses.size();
    QMetaObject::invokeMethod(controller, "onDeviceInit", Qt::QueuedConnection,
                              Q_ARG(QString, path), Q_ARG(int, 115200));
    auto settled = [&] {
        for (int i = before; i < statuses.size(); ++i)
            if (statuses[i].startsWith(QLatin1String("INIT_")))
                return true;
        return false;
    };
    if (!QTest::qWaitFor(settled, 10000))
        return false;
    return statuses.mid(before).contains(QStringLiteral("INIT_DONE"));
}

void LinkHarness::send(const QByteArray &frame, const QByteArray &replyHead)
{
    sendTo(serialLink(port), frame, replyHead);
}

void LinkHarness::sendTo(const CommunicationType &link, const QByteArray &frame,
                         const QByteArray &replyHead)
{
    SendPack pack{frame, replyHead};
    emit sigDisposeData(link, pack);
}

void LinkHarness::flushQueue()
{
    // Makes sure the queue singleton exists before the fence is used.
    VLSendDatahandle::getInstance();
    VLSendDatahandle::fence();
}

QList<QByteArray> LinkHarness::queuedFrames()
{
    flushQueue();
    QMutexLocker lock(&sendMutex);
    QList<QByteArray> frames;
    for (const SendMesStr &m : sendList)
        frames.append(m.frame);
    return frames;
}

QList<int> LinkHarness::queuedTimeouts()
{
    flushQueue();
    QMutexLocker lock(&sendMutex);
    QList<int> list;
    for (const SendMesStr &m : sendList)
        list.append(m.timeout);
    return list;
}

void LinkHarness::inLinkThread(const std::function<void()> &f)
{
    // Blocks the caller until f returns, so calling it from the link thread itself would deadlock.
    QMetaObject::invokeMethod(controller, f, Qt::BlockingQueuedConnection);
}

void LinkHarness::reset()
{
    // Frames still under way are let into the queue before the link closes, so that they cannot
    // turn up in the next test.
    flushQueue();
    QMetaObject::invokeMethod(controller, "Close", Qt::BlockingQueuedConnection);
    // Reports already on their way belong to the test that just ended.
    QCoreApplication::sendPostedEvents();
    answers.clear();
    statuses.clear();
    events.clear();
    timeouts = 0;
    timeoutAt = -1;
}

void LinkHarness::onReadyRead(CommunicationType, QByteArray frame)
{
    answers.append(frame);
    events.append(QStringLiteral("answer"));
}

void LinkHarness::onDeviceStatus(CommunicationType, QString text)
{
    statuses.append(text);
    events.append(QStringLiteral("status:") + text);
}

void LinkHarness::onTimeout(SendMesStr message, QList<SendMesStr> dropped)
{
    ++timeouts;
    givenUp = message;
    droppedByTimeout = dropped;
    // Milliseconds since the harness was built, not since the frame was sent; -1 means no time-out
    // since the last reset.
    timeoutAt = clock.elapsed();
    events.append(QStringLiteral("timeout"));
}
