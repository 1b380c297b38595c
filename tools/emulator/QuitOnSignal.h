#pragma once
// SIGINT and SIGTERM quit the application's event loops, so that a program
// stopped by either leaves by the path it takes when it quits by itself and
// removes what it made, the line's link among them. The handler only writes
// to a socket the event loop watches. A later signal quits again (a loop run
// during the exit then ends too) instead of taking the default action,
// which would leave the link behind.
//
// One per process, made after the application object and before what a
// signal must not cut short; the signals are its own until it goes.

#include <QString>

#include <memory>

class QSocketNotifier;

class QuitOnSignal
{
public:
    QuitOnSignal();
    ~QuitOnSignal();
    QuitOnSignal(const QuitOnSignal &) = delete;
    QuitOnSignal &operator=(const QuitOnSignal &) = delete;

    // False (see errorString()) when the signals could not be taken over.
    bool isActive() const { return notifier != nullptr; }
    QString errorString() const { return error; }

private:
    void fail(const char *what);
    void release();

    std::unique_ptr<QSocketNotifier> notifier;
    bool owner = false; // of the socket: one per process
    int taken = 0;      // how many of the signals have its handler
    QString error;
};
