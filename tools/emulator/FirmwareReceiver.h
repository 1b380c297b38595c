#pragma once
// The device's side of a firmware download: a header frame names the image
// kind, numbered data frames carry the image, an empty frame ends it.

#include <QByteArray>

class FirmwareReceiver
{
public:
    // The image the device will hold at most; data beyond it is refused.
    static constexpr int MaxImage = 16 * 1024 * 1024;

    // Header (payload FE K): starts a new image. Returns the acknowledgement
    // payload.
    QByteArray header(quint8 kind);
    // Data or end frame (payload FF N [bytes]). Empty result: no answer.
    QByteArray data(quint8 number, const QByteArray &bytes);

    int kind() const { return imageKind; }
    const QByteArray &image() const { return received; }
    bool complete() const { return done; }

private:
    static quint8 following(quint8 number) { return number == 255 ? 1 : quint8(number + 1); }

    int imageKind = 0;
    bool started = false;
    bool done = false;
    quint8 expected = 1;
    bool anyTaken = false; // since the header
    quint8 lastNumber = 0;
    QByteArray lastBytes; // of the frame last taken, to know its repeat
    QByteArray received;
};
