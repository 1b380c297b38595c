// The link's status reports: the texts they make and how a status text is
// read back, by the main window's rules.
#include "LinkStatus.h"

#include <QtTest>

class TestModelLinkStatus : public QObject
{
    Q_OBJECT

private slots:
    // A text read back: its kind, its number, and the text the status makes
    // again (the same text for every text the link sends).
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("madeAgain");
        const int done = LinkStatus::Opened, failed = LinkStatus::OpenFailed;
        const int port = LinkStatus::PortError, other = LinkStatus::Other;
        QTest::newRow("opened") << "INIT_DONE" << done << -1 << "INIT_DONE";
        QTest::newRow("open failed") << "INIT_ERROR" << failed << -1 << "INIT_ERROR";
        QTest::newRow("device not found") << "ERROR:1" << port << 1 << "ERROR:1";
        QTest::newRow("resource error") << "ERROR:9" << port << 9 << "ERROR:9";
        QTest::newRow("two digits") << "ERROR:12" << port << 12 << "ERROR:12";
        QTest::newRow("number 0") << "ERROR:0" << port << 0 << "ERROR:0";
        QTest::newRow("no number") << "ERROR:" << port << -1 << "ERROR:";
        QTest::newRow("empty") << "" << other << -1 << "";
        // The main window's rules: substrings, in this order.
        QTest::newRow("INIT_ERROR before ERROR:") << "INIT_ERROR:3" << failed << -1 << "INIT_ERROR";
        QTest::newRow("INIT_ERROR before INIT_DONE") << "INIT_DONE INIT_ERROR" << failed << -1
                                                     << "INIT_ERROR";
        QTest::newRow("INIT_DONE before ERROR:") << "ERROR:4 INIT_DONE" << done << -1 << "INIT_DONE";
        QTest::newRow("inside other text") << "port ERROR:8 seen" << port << 8 << "ERROR:8";
        QTest::newRow("digits end the number") << "ERROR:7x" << port << 7 << "ERROR:7";
        QTest::newRow("leading zero") << "ERROR:07" << port << 7 << "ERROR:7";
        QTest::newRow("no digit after the colon") << "ERROR: 5" << port << -1 << "ERROR:";
        QTest::newRow("out of range") << "ERROR:99999999999" << port << -1 << "ERROR:";
        QTest::newRow("first ERROR: counts") << "ERROR:x ERROR:5" << port << -1 << "ERROR:";
        QTest::newRow("lower case") << "error:5" << other << -1 << "";
        QTest::newRow("no colon") << "ERROR 5" << other << -1 << "";
        QTest::newRow("INIT alone") << "INIT_" << other << -1 << "";
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, error);
        QFETCH(QString, madeAgain);
        const LinkStatus status = LinkStatus::fromText(text);
        QCOMPARE(int(status.kind()), kind);
        QCOMPARE(status.error(), error);
        QCOMPARE(status.text(), madeAgain);
        QCOMPARE(LinkStatus::fromText(status.text()), status);
    }

    // Every status the link makes survives its text: each port error number
    // Qt has, with and without one, and the two results of an open.
    void everyStatusSurvivesItsText()
    {
        QList<LinkStatus> made{LinkStatus::opened(), LinkStatus::openFailed(),
                               LinkStatus::portError(-1)};
        for (int error = 0; error <= 12; ++error)
            made.append(LinkStatus::portError(error));
        for (const LinkStatus &status : made) {
            QVERIFY(!status.text().isEmpty());
            QCOMPARE(LinkStatus::fromText(status.text()), status);
        }
        QCOMPARE(LinkStatus::portError(9).text(), QStringLiteral("ERROR:9"));
        QCOMPARE(LinkStatus::portError(-5), LinkStatus::portError(-1));
        QCOMPARE(LinkStatus().kind(), LinkStatus::Other);
        QVERIFY(LinkStatus().text().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestModelLinkStatus)
#include "test_model_linkstatus.moc"
