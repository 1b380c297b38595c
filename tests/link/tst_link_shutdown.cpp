// The blocking shutdown of the two link threads at exit: with a message in
// flight and another waiting it returns, nothing further reaches the line,
// and calling it again is harmless.
#include <QtTest>

#include "AllData.h"
#include "CommunicationExecute.h"
#include "LinkHarness.h"
#include "RawLine.h"
#include "VLSendDatahandle.h"

namespace {
const QByteArray kHandshake = bytesOf("BD A5 00 03 06 01 7F 79");
const QByteArray kHandshakeHead = bytesOf("BD A5 00 02 06 01 F8");
const QByteArray kReadAll = bytesOf("BD A5 00 02 06 02 F7");
const QByteArray kReadAllHead = bytesOf("BD A5 01 16 06 02");

void shutDownBoth()
{
    // In this order: the queue first, so that it files nothing for a
    // controller that is gone.
    VLSendDatahandle::shutdown();
    CommunicationExecute::shutdown();
}
} // namespace

class TestLinkShutdown : public QObject
{
    Q_OBJECT

private slots:
    void beforeEitherExists()
    {
        shutDownBoth();
        QVERIFY(!CommunicationExecute::instance);
        QVERIFY(!VLSendDatahandle::instance);
    }

    // Once shut down, the singletons stay so for the rest of the process.
    void withAMessageInFlight()
    {
        LinkHarness link;
        link.controller->checkFunc = &AllData::takeFrame;
        RawLine line; // never answers
        QVERIFY(line.open());
        QVERIFY(link.openPort(line.slavePath()));
        link.send(kHandshake, kHandshakeHead);
        QTRY_COMPARE_WITH_TIMEOUT(line.received(), kHandshake, 10000);
        link.send(kReadAll, kReadAllHead);
        QCOMPARE(link.queuedFrames(), QList<QByteArray>{kReadAll});

        shutDownBoth();
        QVERIFY(!VLSendDatahandle::instance->thread()->isRunning());
        QVERIFY(!CommunicationExecute::instance->thread()->isRunning());
        QVERIFY(!CommunicationExecute::instance->device);
        {
            QMutexLocker lock(&sendMutex);
            QVERIFY(sendList.isEmpty());
            QVERIFY(sendKeyList.isEmpty());
        }

        // No resend of the one in flight, no start of the one that waited,
        // and a command sent now is never filed.
        link.send(kReadAll, kReadAllHead);
        QTest::qWait(1200);
        QCOMPARE(line.received(), kHandshake);
        {
            QMutexLocker lock(&sendMutex);
            QVERIFY(sendList.isEmpty());
        }

        shutDownBoth();
        QCOMPARE(line.received(), kHandshake);
        QCOMPARE(link.timeouts, 0);
        QVERIFY(link.answers.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkShutdown)
#include "tst_link_shutdown.moc"
