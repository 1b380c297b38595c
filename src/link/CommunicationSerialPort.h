#pragma once
// The serial link: opens a port at the given baud rate, 8N1, no flow
// control, passes on whatever arrives and reports the port's errors.

#include <QSerialPort>

#include "VKCommunicationBase.h"

class CommunicationSerialPort : public VKCommunicationBase
{
    Q_OBJECT

public:
    // Pause after draining the port, so that an answer tends to arrive whole.
    static constexpr int kReadPauseMs = 50;

    CommunicationSerialPort(QString kind, QObject *parent = nullptr);
    ~CommunicationSerialPort() override;

    bool initDevice(QString portName, int baud);
    void closeDevice() override;

    // The base's operations: openDevice is initDevice.
    bool openDevice(const QString &address, int rate) override;
    bool isDeviceOpen() const override;
    bool writeDevice(const QByteArray &bytes) override;
    void discardInput() override;
    void sendErrorMessage(const LinkStatus &status);

    QSerialPort *port = nullptr;
    QString portName;

public slots:
    void readData();
    void SerialError(QSerialPort::SerialPortError error);

private:
    void closeAfterFailure();

    // Set by the first read or resource error of an opening: an unplugged
    // adapter repeats them endlessly, and one report is enough.
    bool lineLost = false;
};
