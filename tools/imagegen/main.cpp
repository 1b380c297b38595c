// Paints the eight pictures of the program into a folder:
//   panel_imagegen <output folder>
// The window icon is written as an icon file holding one 256 x 256 PNG.

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextStream>

#include <functional>

namespace {

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A treble clef in a 100 x 200 box: spiral, loop, stem and hook, stroked,
// with the ball at the end of the hook.
QPainterPath clefPath()
{
    QPainterPath line;
    line.moveTo(58, 126);
    line.cubicTo(74, 121, 72, 96, 52, 97);
    line.cubicTo(30, 99, 24, 130, 45, 141);
    line.cubicTo(70, 152, 92, 126, 81, 101);
    line.cubicTo(71, 76, 38, 72, 44, 40);
    line.cubicTo(48, 18, 61, 3, 66, 14);
    line.cubicTo(73, 30, 50, 50, 50, 80);
    line.lineTo(56, 168);
    line.cubicTo(58, 190, 31, 195, 30, 177);

    QPainterPathStroker stroker;
    stroker.setWidth(8);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath clef = stroker.createStroke(line);
    QPainterPath ball;
    ball.addEllipse(QPointF(37, 176), 10, 10);
    return clef.united(ball);
}

QImage paintIcon()
{
    QImage img = blank(256, 256);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 256, 256);
    g.setColorAt(0.0, QColor(128, 40, 200));
    g.setColorAt(1.0, QColor(30, 90, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 256, 256), 40, 40);

    // Fit the 100 x 200 clef box into the middle of the icon.
    p.translate(128 - 0.55 * 100, 128 - 1.1 * 100);
    p.scale(1.1, 1.1);
    p.setBrush(Qt::white);
    p.drawPath(clefPath());
    return img;
}

// A padlock outline; an open lock has its shackle raised with its right leg free.
QImage paintLock(const QColor &colour, bool open)
{
    QImage img = blank(200, 200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(38, 92, 124, 92), 14, 14);

    const qreal lift = open ? 18 : 0;
    QPainterPath shackle;
    shackle.moveTo(62, 92);
    shackle.lineTo(62, 66 - lift);
    shackle.arcTo(QRectF(62, 28 - lift, 76, 76), 180, -180);
    shackle.lineTo(138, open ? 80 - lift : 92);
    p.drawPath(shackle);

    // Keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(100, 128), 10, 10);
    p.drawRect(QRectF(96, 130, 8, 24));
    return img;
}

enum class Grip { Horizontal, Vertical, ThreeVertical };

// A fader knob: a rounded body with a rim and grip lines.
QImage paintKnob(int w, int h, const QColor &fill, const QColor &rim, const QColor &lineColour, Grip grip,
                 qreal radius)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0.0, fill.lighter(130));
    g.setColorAt(1.0, fill.darker(120));
    p.setPen(QPen(rim, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(lineColour, 1));
    switch (grip) {
    case Grip::Horizontal:
        p.drawLine(2, h / 2, w - 3, h / 2);
        break;
    case Grip::Vertical:
        p.drawLine(w / 2, 2, w / 2, h - 3);
        break;
    case Grip::ThreeVertical:
        for (int x : {w / 2 - 3, w / 2, w / 2 + 3})
            p.drawLine(x, 3, x, h - 4);
        break;
    }
    return img;
}

QByteArray pngBytes(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// An icon file with one entry whose picture is stored as PNG.
QByteArray iconFile(const QImage &img)
{
    const QByteArray png = pngBytes(img);
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint16(0) << quint16(1) << quint16(1);          // reserved, type icon, one entry
    s << quint8(img.width() >= 256 ? 0 : img.width())     // 0 means 256
      << quint8(img.height() >= 256 ? 0 : img.height())
      << quint8(0) << quint8(0)                             // no palette, reserved
      << quint16(1) << quint16(32)                          // planes, bits per pixel
      << quint32(png.size()) << quint32(6 + 16);            // size and offset of the picture
    out.append(png);
    return out;
}

struct Picture {
    const char *fileName;
    std::function<QImage()> paint;
    bool icon;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // raster painting only: no display needed
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: panel_imagegen <output folder>\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }

    const QColor green(40, 170, 60), orange(240, 140, 20), darkRed(130, 10, 10);
    const QColor cream(245, 235, 200), brown(120, 70, 30);
    const Picture pictures[] = {
        {"ICO.ico", paintIcon, true},
        {"Lock .png", [] { return paintLock(QColor(220, 30, 30), false); }, false},
        {"UnLock.png", [] { return paintLock(QColor(30, 180, 60), true); }, false},
        {"button.png", [&] { return paintKnob(16, 19, green, green.darker(150), Qt::white, Grip::Horizontal, 3); }, false},
        {"press.png", [&] { return paintKnob(16, 19, orange, orange.darker(150), Qt::white, Grip::Horizontal, 3); }, false},
        {"button2.png", [&] { return paintKnob(15, 13, cream, brown, brown, Grip::ThreeVertical, 3); }, false},
        {"STGEQ_Fader_H.png", [&] { return paintKnob(32, 16, darkRed, Qt::black, Qt::white, Grip::Vertical, 3); }, false},
        {"STGEQ_Fader_Red.png", [&] { return paintKnob(16, 32, darkRed, Qt::black, Qt::white, Grip::Horizontal, 3); }, false},
    };

    for (const Picture &pic : pictures) {
        const QImage img = pic.paint();
        const QByteArray bytes = pic.icon ? iconFile(img) : pngBytes(img);
        QFile f(dir.filePath(QString::fromUtf8(pic.fileName)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            err << "cannot write " << f.fileName() << "\n";
            return 1;
        }
    }
    return 0;
}
