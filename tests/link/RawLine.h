#pragma once
// A bare pseudo-terminal for tests that must see every byte the program
// writes (also frames the device would not parse) or feed it exact bytes.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class PseudoTerminal;
class QSocketNotifier;

class RawLine : public QObject
{
    Q_OBJECT

public:
    explicit RawLine(QObject *parent = nullptr);
    ~RawLine() override;

    bool open();
    QString slavePath() const;
    void write(const QByteArray &bytes);
    QByteArray received() const { return bytes; }
    void clearReceived() { bytes.clear(); }

signals:
    void bytesArrived();

private:
    void onReadable();

    std::unique_ptr<PseudoTerminal> pty;
    QByteArray bytes;
    QSocketNotifier *notifier = nullptr;
};
