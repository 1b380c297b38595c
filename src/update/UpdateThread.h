#pragma once
// Sends a firmware image to the device over one serial port, frame by frame,
// each frame waiting for its acknowledgement. Lives in a worker thread of its
// own; the update dialog starts downloads with init() and learns of them
// through progress() and error().

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QWaitCondition>

#include <atomic>

class QThread;
class QTimer;
class SerialLine;

class UpdateThread : public QObject
{
    Q_OBJECT

public:
    // Codes of error().
    enum Code {
        FileRefused = 1,  // the image file is not one that can be sent
        LateAnswer = 4,   // an answer after the last transmission
        NoAnswer = 10,    // the port did not open, or no answer to the last transmission
        PortFailed = 11,  // the port reported an error
    };

    static constexpr int MaxTransmissions = 10;
    static constexpr int ChunkSize = 1024;
    static constexpr int DefaultResendIntervalMs = 500;
    static constexpr int DefaultHeaderPauseMs = 3000;

    // Clears the parent again at once: an object with a parent cannot move
    // into its own thread.
    explicit UpdateThread(QObject *parent = nullptr);
    ~UpdateThread() override;

    // May be set from any thread; a download takes the values in force when
    // it waits.
    void setResendInterval(int ms);
    int resendInterval() const { return resendIntervalMs.load(); }
    void setHeaderPause(int ms);
    int headerPause() const { return headerPauseMs.load(); }

    // Ends the downloader from the thread that created it: a pause after the
    // header is cut short and no further frame is written; the timer stops,
    // the port closes, the object is deleted in its own thread and that
    // thread ends. The object is gone when this returns.
    void shutdown();

    // False when the port does not open or refuses its settings (the latter
    // reported as code 11 already).
    bool openSerial(QString portName, int baud);
    // A data frame and the number of image bytes it carries.
    struct DataFrame
    {
        QByteArray bytes;
        int chunkLength = 0; // 0: the end frame
    };
    // Frame number frameNumber with the first ChunkSize bytes of image, or
    // all of them when fewer; the end frame when image is empty.
    static DataFrame buildFrame(const QByteArray &image, int frameNumber);
    int percentDone(int remaining);

signals:
    void progress(int percent);
    void error(int code);

public slots:
    // Virtual so that a stand-in can take the dialog's requests in tests.
    virtual void init(QString flag, QString PortName, int BaudRate);
    virtual void closeSerial();
    void onRewrite();
    void onReadData();
    void onSerialError(QSerialPort::SerialPortError error);

private:
    static int imageKind(const QString &fileName);
    static QByteArray headerFrame(int kind);
    bool acknowledges(const QByteArray &bytes) const;
    void headerAcknowledged();
    void frameAcknowledged();
    // Builds the frame of this number from the bytes not yet acknowledged
    // and sends it as the outstanding one.
    void sendFrame(int number);
    void transmit();
    void resend();
    bool pauseAfterHeader();
    void finishInThread();

    // What awaits its acknowledgement, or how the download ended. Only the
    // stages that await one take answers and resend; bytes that arrive in
    // any other are thrown away.
    enum class Stage {
        Idle,       // no download: none yet, a refused file, or shut down
        Header,
        DataFrames,
        EndFrame,
        Complete,   // the end frame acknowledged
        GivenUp,    // the last transmission unanswered, or answered too late
        Failed,     // the port did not open or reported an error
    };
    // Every change of stage; a stage that awaits nothing stops the resends.
    void enter(Stage next);
    bool awaiting() const;

    Stage stage = Stage::Idle;
    int totalSize = 0;
    int tries = 0;       // transmissions of the outstanding frame
    int frameNumber = 0; // of the outstanding data or end frame; 0 with the header
    QThread *workerThread = nullptr;
    // The whole image; its first `acknowledged` bytes have reached the device.
    QByteArray image;
    int acknowledged = 0;
    QByteArray lastFrame;
    QString fileName;
    int chunkLength = 0; // image bytes of the outstanding data frame
    SerialLine *port = nullptr;
    QTimer *resendTimer = nullptr;

    std::atomic<int> resendIntervalMs{DefaultResendIntervalMs};
    std::atomic<int> headerPauseMs{DefaultHeaderPauseMs};
    std::atomic<bool> stopRequested{false};
    QMutex stopMutex;
    QWaitCondition stopWake;
};
