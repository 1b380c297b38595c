// The controller before any reply checker is installed: every chunk goes to
// the main window as it came, nothing is buffered, nothing is acknowledged.
#include <QtTest>

#include "CommunicationExecute.h"
#include "DeviceEmulator.h"
#include "EmulatedLinkTest.h"
#include "LinkHarness.h"

#include <memory>

class TestLinkUnchecked : public EmulatedLinkTest
{
    Q_OBJECT

public:
    TestLinkUnchecked() : EmulatedLinkTest(false) {}

private slots:
    void chunksPassUnchecked()
    {
        emulator->setGarbagePrefix(bytesOf("00 11"));
        link->send(frameOf(bytesOf("06 01 7F")), bytesOf("BD A5 00 02 06 01 F8"));
        QTRY_VERIFY_WITH_TIMEOUT(!link->answers.isEmpty(), 10000);
        QCOMPARE(link->answers.first(), bytesOf("00 11 BD A5 00 02 06 01 F8"));
        // Not recognised as an answer: the message is sent again.
        QTRY_VERIFY_WITH_TIMEOUT(emulator->receivedCount() >= 2, 10000);
        QHash<QString, QByteArray> buffers;
        link->inLinkThread([&] { buffers = link->controller->readBuffers; });
        QVERIFY(buffers.value(CommunicationExecute::linkKey(LinkHarness::serialLink(link->port)))
                    .isEmpty());
    }

    void ignoredChunks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("link without kind") << QString() << bytesOf("BD A5 00 02 06 01 F8");
        QTest::newRow("empty chunk") << QStringLiteral("SERIAL_PORT") << QByteArray();
    }

    void ignoredChunks()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        const CommunicationType tag{kind, link->port};
        link->inLinkThread([&] { link->controller->onReadData(tag, bytes); });
        QCoreApplication::sendPostedEvents();
        QVERIFY(link->answers.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkUnchecked)
#include "tst_link_unchecked.moc"
