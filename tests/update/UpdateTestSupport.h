#pragma once
// What the firmware update tests share: prompts that record every box and
// answer the file dialog, a stand-in downloader that the dialog drives while
// the test plays its part, image files, a look at the frames the emulated
// device received, and a line on which the test answers itself.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

#include "Prompts.h"
#include "PseudoTerminal.h"
#include "UpdateThread.h"

class DeviceEmulator;

class RecordingPrompts : public Prompts
{
public:
    struct Box
    {
        QString title;
        QString text;
        int bar = -1;           // the parent's progress bar while the box is up
        bool enabled = false;   // whether the parent was enabled meanwhile
        Prompts::Tie tie = Prompts::Tie::None;
        QStringList beneath;    // texts of the boxes up and not dismissed when it showed
        bool dismissed = false; // closed from outside while up
    };

    RecordingPrompts() { Prompts::install(this); }
    ~RecordingPrompts() override { Prompts::install(nullptr); }

    QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons, Tie tie) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    void dismiss(Tie tie) override;

    QStringList texts() const;
    // Texts of the boxes up now and not dismissed, the lowest first: those
    // the user would still have to answer.
    QStringList openTexts() const;

    QList<Box> boxes;
    // Runs while a box is up, as the nested loop of a real box would.
    std::function<void(const Box &)> whileShown;

    QStringList fileAnswers; // answers of the file dialog, front first; "" when none is left
    QString lastCaption;
    QString lastFilter;

private:
    QList<int> openBoxes; // indices into boxes, while up
};

// Takes the dialog's requests in place of the real downloader and reports
// only what the test tells it to, from its own thread as the real one does.
class ScriptedDownloader : public UpdateThread
{
    Q_OBJECT

public:
    using UpdateThread::UpdateThread;

    void init(QString flag, QString PortName, int BaudRate) override;
    void closeSerial() override;

    QStringList initPorts() const;
    QStringList initFiles() const;
    QList<int> initBauds() const;
    int closeCount() const;

    // Queued into the worker thread, then emitted there.
    void report(int code);
    void advance(int percent);
    void emitInOrder(const std::function<void(ScriptedDownloader *)> &emissions);
    // Until everything the dialog and this object posted to each other is handled.
    void settle();

private:
    mutable QMutex mutex;
    QStringList ports;
    QStringList files;
    QList<int> bauds;
    int closes = 0;
};

QByteArray patternImage(int size, int seed = 0);
// Writes bytes into a new file; false when it cannot.
bool writeFile(const QString &path, const QByteArray &bytes);
// A file of this size whose blocks the file system need not store.
bool sparseFile(const QString &path, qint64 size);
QByteArray hexBytes(const char *hex);

struct FirmwareFrame
{
    int type = 0;   // 0xFE header, 0xFF data or end
    int number = 0; // kind of a header, number of a data or end frame
    int length = 0; // payload length field
};
// The device's end of a line, played by the test itself: it takes the
// frames the downloader writes one by one and answers with whatever bytes the
// test gives, where the emulator would answer each frame correctly.
class TestLine
{
public:
    bool open() { return pty.open(); }
    QString path() const { return pty.slavePath(); }
    QString errorString() const { return pty.errorString(); }
    // The next whole frame written to the line, waited for through the event
    // loop; empty when none came in time.
    QByteArray nextFrame(int timeoutMs = 5000);
    // Written in one piece, so that the downloader reads it in one.
    bool answer(const QByteArray &bytes);

private:
    PseudoTerminal pty;
    QByteArray received; // not yet taken as a frame
};

// The firmware frames among those the emulator received, in order.
QList<FirmwareFrame> firmwareFrames(const DeviceEmulator &device);
int headersReceived(const DeviceEmulator &device);

// Discards the downloader's debug lines and counts those that hold a word.
class DebugCounter
{
public:
    explicit DebugCounter(const char *word);
    ~DebugCounter();
    int count() const;
};
