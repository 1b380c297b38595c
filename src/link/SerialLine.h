#pragma once
// One serial line as the device link and the firmware downloader use it.
// It opens a port at a baud rate, 8 data bits, no parity, one stop bit and
// no flow control, with every setting checked: a port that refuses one is
// reported and closed again, and the opening counts as failed. A lost line
// (the adapter pulled: read or resource errors while the line is hung up,
// which an unplugged adapter repeats endlessly) is reported once per
// opening and closed, later than the port's own signal, in the middle of
// which the port cannot be closed. A read or resource error on a line that
// is still up is none: the port reports one whenever it finds nothing to
// read where it had seen bytes waiting, as after input was dropped, and
// names it after whatever errno was left behind. It is cleared, and the
// port reads on.
// Each user opens its own.

#include <QSerialPort>
#include <QString>

class SerialLine : public QSerialPort
{
    Q_OBJECT

public:
    explicit SerialLine(QObject *parent = nullptr);
    ~SerialLine() override;

    // Closes the port when it is open, gives it the name and opens it for
    // reading and writing with the settings above. False when it does not
    // open (what the port said arrives through openError first) or refuses
    // a setting (reported through lineError, and the port is closed again).
    bool openLine(const QString &name, int baud);

    // Closing a port that is not open does nothing: the port itself would
    // report NotOpenError.
    void close() override;

signals:
    // What the port reports while it opens; an open that fails says why.
    void openError(QSerialPort::SerialPortError error);
    // An error of the opened line, a refused setting included. A lost line
    // is reported by its first error alone.
    void lineError(QSerialPort::SerialPortError error);

private:
    void onPortError(QSerialPort::SerialPortError error);
    // The line's far end is gone (the adapter pulled, the line hung up).
    bool isHungUp() const;
    void closeLostLine(quint32 opening);

    bool opening = false;
    bool lost = false;    // the line of this opening is gone and was reported
    quint32 openings = 0; // a close meant for an earlier opening leaves this one
};
