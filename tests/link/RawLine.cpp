#include "RawLine.h"

#include "PseudoTerminal.h"

#include <QSocketNotifier>

RawLine::RawLine(QObject *parent) : QObject(parent), pty(new PseudoTerminal) {}

RawLine::~RawLine()
{
    delete notifier; // before the descriptor it watches is closed
}

bool RawLine::open()
{
    // The emulator's line, without its device: the same link of the test's
    // own, gone with the line. Its slave is held open, so that the line
    // survives the program closing its port.
    if (!pty->open())
        return false;
    notifier = new QSocketNotifier(pty->masterFd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &RawLine::onReadable);
    return true;
}

QString RawLine::slavePath() const
{
    return pty->slavePath();
}

void RawLine::onReadable()
{
    const QByteArray got = pty->readAvailable();
    bytes.append(got);
    if (!got.isEmpty())
        emit bytesArrived();
}

void RawLine::write(const QByteArray &data)
{
    pty->writeAll(data);
}
