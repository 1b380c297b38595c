#pragma once
// Value types that travel between the main window, the send queue and the link
// controller. All members are implicitly shared Qt values, so copies are cheap.

#include <QByteArray>
#include <QMetaType>
#include <QString>

struct CommunicationType
{
    QString kind; // "SERIAL_PORT" for the serial link; empty = no link
    QString name; // port name (UDP link: sender's IPv4 address)
};

struct SendPack
{
    QByteArray frame;     // complete device frame; empty when there was no payload
    QByteArray replyHead; // leading bytes of the answer that acknowledges the frame
};

struct SendMesStr
{
    QString kind;
    QString name;
    QByteArray frame;
    QByteArray replyHead;
    int timeout = 0; // per transmission, milliseconds
};

// The serial link: its kind in a CommunicationType, and the one rate at
// which the device link and the firmware downloader open the adapter.
namespace SerialLink {
inline QString kind()
{
    return QStringLiteral("SERIAL_PORT");
}
constexpr int BaudRate = 115200;
} // namespace SerialLink

// Reply checker installed into the link controller: cuts the answer for the
// message in flight out of the receive buffer (see AllData::takeFrame).
using FrameCheckFunc = bool (*)(QByteArray replyHead, QByteArray &buffer,
                                QByteArray &frame, QByteArray &check);

Q_DECLARE_METATYPE(CommunicationType)
Q_DECLARE_METATYPE(SendPack)
Q_DECLARE_METATYPE(SendMesStr)
