// SIGINT and SIGTERM quit the event loops as the programs' own quit does,
// and keep doing so during the exit, whatever their number.

#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// The application's loop as the programs run it, given up after 5 s with 1.
int runApplication()
{
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    return QCoreApplication::exec();
}

} // namespace

class TestQuitOnSignal : public QObject
{
    Q_OBJECT

private slots:
    void quitsTheEventLoop_data();
    void quitsTheEventLoop();
    void laterSignalEndsTheExitLoop();
    void manySignalsNeverBlock();
    void oneAtATime();
};

void TestQuitOnSignal::quitsTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TestQuitOnSignal::quitsTheEventLoop()
{
    QFETCH(int, signal);
    struct sigaction before = {};
    QCOMPARE(::sigaction(signal, nullptr, &before), 0);
    {
        QuitOnSignal quitOnSignal;
        QVERIFY2(quitOnSignal.isActive(), qPrintable(quitOnSignal.errorString()));
        QTimer::singleShot(0, [signal] { ::raise(signal); });
        QCOMPARE(runApplication(), 0);
    }
    // Its handler goes with it: it would write to a socket that is closed.
    struct sigaction after = {};
    QCOMPARE(::sigaction(signal, nullptr, &after), 0);
    QVERIFY(after.sa_handler == before.sa_handler);
}

void TestQuitOnSignal::laterSignalEndsTheExitLoop()
{
    QuitOnSignal quitOnSignal;
    QVERIFY2(quitOnSignal.isActive(), qPrintable(quitOnSignal.errorString()));
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QCOMPARE(runApplication(), 0);

    // The exit's own loop runs until the next signal, not ended by the first.
    QEventLoop exitLoop;
    QTimer::singleShot(5000, &exitLoop, [&exitLoop] { exitLoop.exit(1); });
    QTimer::singleShot(300, [] { ::raise(SIGTERM); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(exitLoop.exec(), 0);
    QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
}

void TestQuitOnSignal::manySignalsNeverBlock()
{
    QuitOnSignal quitOnSignal;
    QVERIFY2(quitOnSignal.isActive(), qPrintable(quitOnSignal.errorString()));
    // Far more than the socket holds, while nothing reads it.
    std::atomic<bool> sent{false};
    std::thread sender([&sent] {
        for (int i = 0; i < 100000; ++i)
            ::raise(SIGTERM);
        sent = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sent && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool sentInTime = sent;
    // The loop reads the socket, which also frees a handler that blocked.
    const int result = runApplication();
    while (!sent)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    sender.join();
    QVERIFY2(sentInTime, "a signal's handler waited for room on the socket");
    QCOMPARE(result, 0);

    // What the flood left is read, not taken for a later signal.
    QCoreApplication::processEvents();
    QEventLoop exitLoop;
    QTimer::singleShot(200, &exitLoop, [&exitLoop] { exitLoop.exit(2); });
    QCOMPARE(exitLoop.exec(), 2);
}

void TestQuitOnSignal::oneAtATime()
{
    QuitOnSignal first;
    QVERIFY2(first.isActive(), qPrintable(first.errorString()));
    {
        QuitOnSignal second;
        QVERIFY(!second.isActive());
        QVERIFY(!second.errorString().isEmpty());
    }
    // The refused one took nothing of the first with it.
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QCOMPARE(runApplication(), 0);
}

QTEST_GUILESS_MAIN(TestQuitOnSignal)
#include "tst_QuitOnSignal.moc"
