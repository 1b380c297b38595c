#pragma once
// What a link reports about itself, as it travels inside the program: the
// kind of report and, for a port error, the port's error number. The texts
// are those the link controller hands to the main window.

#include <QMetaType>
#include <QString>

class LinkStatus
{
public:
    enum Kind {
        Opened,     // "INIT_DONE"
        OpenFailed, // "INIT_ERROR"
        PortError,  // "ERROR:" and the port's error number
        Other,      // a text of none of these kinds
    };

    LinkStatus() = default; // Other
    static LinkStatus opened() { return {Opened, -1}; }
    static LinkStatus openFailed() { return {OpenFailed, -1}; }
    // QSerialPort::SerialPortError's number; below 0 when there is none.
    static LinkStatus portError(int error) { return {PortError, error < 0 ? -1 : error}; }

    Kind kind() const { return statusKind; }
    // The port's error number of a port error; -1 otherwise and when the
    // text it was read from had none.
    int error() const { return errorNumber; }

    // "INIT_DONE", "INIT_ERROR", or "ERROR:" with the number in decimal
    // (nothing after the colon when there is none); empty for Other.
    QString text() const;
    // Reads a status text as the main window does: a text that contains
    // "INIT_ERROR" failed to open, else one that contains "INIT_DONE" opened,
    // else one that contains "ERROR:" is a port error, whose number is the
    // decimal digits right after the first "ERROR:".
    static LinkStatus fromText(const QString &text);

    bool operator==(const LinkStatus &other) const
    {
        return statusKind == other.statusKind && errorNumber == other.errorNumber;
    }
    bool operator!=(const LinkStatus &other) const { return !(*this == other); }

private:
    LinkStatus(Kind kind, int error) : statusKind(kind), errorNumber(error) {}

    Kind statusKind = Other;
    int errorNumber = -1;
};

Q_DECLARE_METATYPE(LinkStatus)
