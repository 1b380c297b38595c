#pragma once
// The serial link: opens a port at the given baud rate, 8N1, no flow
// control, passes on whatever arrives and reports the port's errors.

#include <QSerialPort>

#include "SerialLine.h"
#include "VKCommunicationBase.h"

class CommunicationSerialPort : public VKCommunicationBase
{
    Q_OBJECT

public:
    // Pause after draining the port, so that an answer tends to arrive whole.
    static constexpr int kReadPauseMs = 50;

    CommunicationSerialPort(QString kind, QObject *parent = nullptr);
    ~CommunicationSerialPort() override;

    // False when the port does not open or refuses its settings; either is
    // reported first.
    bool initDevice(QString portName, int baud);
    void closeDevice() override;

    // The base's operations: openDevice is initDevice.
    bool openDevice(const QString &address, int rate) override;
    bool isDeviceOpen() const override;
    bool isOpenFor(const QString &name) const override;
    bool writeDevice(const QByteArray &bytes) override;
    void discardInput() override;
    void sendErrorMessage(const LinkStatus &status);

    SerialLine *port = nullptr;
    QString portName;

public slots:
    void readData();
    // Every error the line reports: those of a failed open, and those of
    // the open line (a lost line once).
    void SerialError(QSerialPort::SerialPortError error);
};
