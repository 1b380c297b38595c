/*
 * Drives a serial port from the test's own thread and builds the frames sent over it. Bytes that
 * arrive gather in one buffer, which take() and takeAll() empty, so whatever comes beyond the
 * count asked for stays for the next call.
 */
#include "EmulatorClient.h"

#include <QElapsedTimer>
#include <QTest>

bool EmulatorClient::open(const QString &path)
{
    port.setPortName(path);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    port.setBaudRate(QSerialPort::Baud115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void EmulatorClient::send(const QByteArray &bytes)
{
    port.write(bytes);
    port.flush();
}

void EmulatorClient::pump()
{
    // Turns the event loop for 2 ms, which also lets an emulator in this thread read and answer.
    QTest::qWait(2);
    if (port.isOpen())
        received.append(port.readAll());
}

QByteArray EmulatorClient::take(int count, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (received.size() < count && t.elapsed() < timeoutMs)
        pump();
    const QByteArray bytes = received.left(count);
    received.remove(0, bytes.size());
    return bytes;
}

QByteArray EmulatorClient::takeAll()
{
    if (port.isOpen())
        received.append(port.readAll());
    QByteArray bytes;
    bytes.swap(received);
    return bytes;
}

QByteArray EmulatorClient::exchange(const QByteArray &frame, int answerSize, int timeoutMs)
{
    send(frame);
    return take(answerSize, timeoutMs);
}

QByteArray frameOf(const QByteArray &payload)
{
    // The check byte is the complement of the payload's sum: 06 01 7F adds up to 86, giving 79.
    quint8 sum = 0;
    for (char c : payload)
        sum = quint8(sum + quint8(c));
    QByteArray f("\xBD\xA5", 2);
    f.append(char(payload.size() >> 8)).append(char(payload.size() & 0xFF));
    return f + payload + char(quint8(~sum));
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
