#pragma once
// The program's end of the line in the emulator tests: a serial port on the
// pseudo-terminal's slave, waited on through the event loop so that an
// emulator living in the same thread keeps serving.

#include <QByteArray>
#include <QSerialPort>
#include <QString>

class EmulatorClient
{
public:
    bool open(const QString &path);
    void close() { port.close(); }
    void send(const QByteArray &bytes);
    // Waits until `count` bytes have come (or the time is up) and takes
    // exactly that many; fewer when the time ran out.
    QByteArray take(int count, int timeoutMs = 5000);
    // Everything received so far.
    QByteArray takeAll();
    // Sends a frame and takes the answer of `answerSize` bytes.
    QByteArray exchange(const QByteArray &frame, int answerSize, int timeoutMs = 5000);

    QSerialPort port;

private:
    void pump();
    QByteArray received;
};

// Test-side frame envelope, written from the protocol, not from the emulator.
QByteArray frameOf(const QByteArray &payload);
QByteArray hex(const char *text); // "BD A5 00 02" -> bytes
