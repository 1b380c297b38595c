// The UDP link: datagrams in, tagged with the sender's address.
#include <QtTest>
#include <QUdpSocket>

#include "CommunicationSocket.h"
#include "MetaTypes.h"

// Drives a CommunicationSocket with real datagrams over the loopback interface and checks what it
// emits, accepts and refuses. Each test makes its own link, mostly on port 0, so the system picks
// a free port that is then read back from link.socket. Signals are collected in local lists as tag
// and bytes. Where a test must control when the link reads, it blocks the socket's signals first,
// because waiting runs the event loop and the link would otherwise read on its own.
class TestUdpLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    // One read joins all waiting datagrams into a single chunk, in order of arrival, and tags it
    // with the last sender. Boundaries between datagrams and earlier senders' addresses are not
    // passed on.
    void twoSendersInOneRead()
    {
        CommunicationSocket link(QStringLiteral("UDP"));
        QVERIFY(link.bindPort(0));
        const quint16 port = link.socket->localPort();
        QList<CommunicationType> tags;
        QList<QByteArray> chunks;
        connect(&link, &VKCommunicationBase::sigReadyRead, this,
                [&](CommunicationType t, QByteArray b) {
                    tags.append(t);
                    chunks.append(b);
                });
        QUdpSocket a;
        QUdpSocket b;
        QVERIFY(a.bind(QHostAddress("127.0.0.1"), 0));
        if (!b.bind(QHostAddress("127.0.0.2"), 0))
            QSKIP("no second loopback address");
        QSignalBlocker quiet(link.socket); // this test does the reading
        a.writeDatagram("first", QHostAddress::LocalHost, port);
        b.writeDatagram("second", QHostAddress::LocalHost, port);
        // Let both arrive before the link reads, so one read sees both.
        QTRY_VERIFY_WITH_TIMEOUT(link.socket->hasPendingDatagrams(), 5000);
        // hasPendingDatagrams() is already true after the first arrival, so the extra wait gives
        // the second one time to come in.
        QTest::qWait(100);
        link.onReadData();
        // This also proves that exactly one chunk was emitted, which makes tags[0] below valid.
        QCOMPARE(chunks, QList<QByteArray>{"firstsecond"});
        QCOMPARE(tags[0].kind, QStringLiteral("UDP"));
        QCOMPARE(tags[0].name, QStringLiteral("127.0.0.2"));
        // The blocker would otherwise restore the socket's signals at the end of the scope, after
        // closeDevice() has dropped the socket.
        quiet.unblock();
        link.closeDevice();
    }

    // A read that finds nothing still emits once, with empty bytes and an empty name as there is
    // no sender, so receivers must cope with an empty chunk.
    void readWithNothingPending()
    {
        CommunicationSocket link(QStringLiteral("UDP"));
        QVERIFY(link.bindPort(0));
        QList<CommunicationType> tags;
        QList<QByteArray> chunks;
        connect(&link, &VKCommunicationBase::sigReadyRead, this,
                [&](CommunicationType t, QByteArray b) {
                    tags.append(t);
                    chunks.append(b);
                });
        link.onReadData();
        QCOMPARE(chunks, QList<QByteArray>{QByteArray()});
        QVERIFY(tags[0].name.isEmpty());
        link.closeDevice();
    }

    // A second bind while a socket exists succeeds and keeps that socket, even though port 0 could
    // have meant another port. closeDevice() leaves the pointer null, and calling it again is
    // allowed.
    void bindTwiceBindsOnce()
    {
        CommunicationSocket link(QStringLiteral("UDP"));
        QVERIFY(link.bindPort(0));
        QUdpSocket *first = link.socket;
        QVERIFY(link.bindPort(0));
        QCOMPARE(link.socket, first);
        link.closeDevice();
        QVERIFY(!link.socket);
        link.closeDevice(); // nothing left: nothing happens
    }

    void takenPortFailsThenBindsAfresh()
    {
        QUdpSocket holder;
        // DontShareAddress holds the port exclusively, so the link's bind is sure to be refused.
        QVERIFY(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
        const quint16 port = holder.localPort();
        CommunicationSocket link(QStringLiteral("UDP"));
        QVERIFY(!link.bindPort(port));
        // A failed bind leaves no socket behind; otherwise the next bindPort() would find one and
        // take the link as already bound.
        QVERIFY(!link.socket);
        holder.close();
        QVERIFY(link.bindPort(port));
        QCOMPARE(link.socket->localPort(), port);
        link.closeDevice();
    }

    // Behind the controller's interface: opened on a port number, written
    // back to the last sender, drained of what it has not read.
    void throughTheBase()
    {
        CommunicationSocket link(QStringLiteral("UDP"));
        VKCommunicationBase *base = &link;
        QList<QByteArray> chunks;
        connect(&link, &VKCommunicationBase::sigReadyRead, this,
                [&](CommunicationType, QByteArray b) { chunks.append(b); });
        QVERIFY(!base->isDeviceOpen());
        QVERIFY(!base->openDevice(QStringLiteral("no port"), 0));
        // Ports end at 65535. Cut down to 16 bits, 70000 would become 4464 and open a port no one
        // asked for.
        QVERIFY(!base->openDevice(QStringLiteral("70000"), 0));
        QVERIFY(!link.socket);
        // The port number travels as text in the name argument; the second argument, a baud rate
        // for a serial link, is 0 here.
        QVERIFY(base->openDevice(QStringLiteral("0"), 0));
        QVERIFY(base->isDeviceOpen());
        const quint16 port = link.socket->localPort();
        QVERIFY(!base->writeDevice("hello")); // no one has spoken to it yet

        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        {
            // The link must not read "stale" while the wait below runs the event loop. The inner
            // scope ends the blocking before "fresh" is sent, so that one is read normally.
            QSignalBlocker unread(link.socket);
            peer.writeDatagram("stale", QHostAddress::LocalHost, port);
            QTRY_VERIFY_WITH_TIMEOUT(link.socket->hasPendingDatagrams(), 5000);
            // Draining matters for later input too: QUdpSocket does not announce a new datagram
            // while an earlier one is left unread.
            base->discardInput();
            QVERIFY(!link.socket->hasPendingDatagrams());
        }
        peer.writeDatagram("fresh", QHostAddress::LocalHost, port);
        // The exact comparison rules out both a separate "stale" chunk and a joined "stalefresh".
        QTRY_COMPARE_WITH_TIMEOUT(chunks, QList<QByteArray>{"fresh"}, 5000);

        QVERIFY(base->writeDevice("answer"));
        QTRY_VERIFY_WITH_TIMEOUT(peer.hasPendingDatagrams(), 5000);
        QByteArray got(int(peer.pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        peer.readDatagram(got.data(), got.size(), &from, &fromPort);
        QCOMPARE(got, QByteArray("answer"));
        // The answer leaves from the bound port itself, so the peer sees it come from the address
        // it wrote to.
        QCOMPARE(fromPort, port);

        base->closeDevice();
        QVERIFY(!base->isDeviceOpen());
        QVERIFY(!base->writeDevice("answer"));
        // A new binding knows no peer until one speaks.
        QVERIFY(base->openDevice(QStringLiteral("0"), 0));
        // The write fails although the link is open again, which shows that closing forgot the
        // earlier peer.
        QVERIFY(!base->writeDevice("answer"));
        base->closeDevice();
    }

    // A socket that serves both IPv4 and IPv6 reports IPv4 senders in the mapped form
    // ::ffff:a.b.c.d. That is cut to the plain IPv4 text, so a sender has one name in either form.
    void addressText()
    {
        CommunicationSocket link(QStringLiteral("UDP"));
        QCOMPARE(link.addressToText(QHostAddress("::ffff:192.168.1.20")),
                 QStringLiteral("192.168.1.20"));
        QCOMPARE(link.addressToText(QHostAddress("10.0.0.7")), QStringLiteral("10.0.0.7"));
    }

    // An error concerns the link and not a sender, so its tag has the kind but an empty name, and
    // the text passes through unchanged.
    void errorMessageCarriesNoName()
    {
        CommunicationSocket link(QStringLiteral("UDP"));
        QList<CommunicationType> tags;
        QStringList texts;
        connect(&link, &VKCommunicationBase::sigCommunicationError, this,
                [&](CommunicationType t, QString s) {
                    tags.append(t);
                    texts.append(s);
                });
        link.sendErrorMessage(QStringLiteral("ERROR:1"));
        QCOMPARE(texts, QStringList{"ERROR:1"});
        QCOMPARE(tags[0].kind, QStringLiteral("UDP"));
        QVERIFY(tags[0].name.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUdpLink)
#include "tst_udp_link.moc"
