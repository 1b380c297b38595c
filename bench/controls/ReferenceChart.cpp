/*
 * Draws an equaliser chart and works out the decibel responses behind it. pageCurve() supplies a
 * sample curve, setCurve() and setSelected() store what to show and ask for a repaint, and
 * paintEvent() does the rest. The formulas above it give the dB of one band or one cut section at
 * one frequency. Sections in series multiply their gains, so the painter simply adds their dB
 * values to get the summed line.
 */
#include "ReferenceChart.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double kDbRange = 18.0;

// At the centre t is 0 and the ratio collapses to a^4, so with a = 10^(gain/40) the result is
// exactly the band's gain. fb, q and a must be above zero.
double peakDb(double f, double fb, double q, double a)
{
    const double x = f / fb, t = 1.0 - x * x;
    return 10.0 * std::log10((t * t + std::pow(a * x / q, 2)) / (t * t + std::pow(x / (a * q), 2)));
}

// A low shelf over x = f / corner: far below the corner it tends to 40 log10(a), the full gain,
// and far above it to 0. At x = 1, n equals d and half the gain remains.
double shelfDb(double x, double q, double a)
{
    const double x2 = x * x;
    const double n = std::pow(a - x2, 2) + a * x2 / (q * q);
    const double d = std::pow(1.0 - a * x2, 2) + a * x2 / (q * q);
    return 20.0 * std::log10(a) + 10.0 * std::log10(n / d);
}

double bandDb(const EqCurveParams &c, int b, double f)
{
    const double a = std::pow(10.0, c.gain[b] / 40.0);
    switch (c.type[b]) {
    case 0: return peakDb(f, c.freq[b], c.q[b], a);
    case 1: return shelfDb(f / c.freq[b], c.q[b], a);
    // The inverted ratio mirrors the low shelf into a high one.
    case 2: return shelfDb(c.freq[b] / f, c.q[b], a);
    default: return 0.0;
    }
}

// One second-order low-pass section. At x = 1 with q = 0.707 it gives about -3 dB, so two such
// sections give about -6 dB at the corner.
double cutDb(double x, double q)
{
    return -10.0 * std::log10(std::pow(1.0 - x * x, 2) + std::pow(x / q, 2));
}

// Section Qs of the cut types the benchmark's curve uses (type 6: two
// Butterworth sections).
std::vector<double> sectionQs(int type)
{
    if (type == 6)
        return {0.707, 0.707};
    if (type == 1)
        return {0.707};
    // With no sections the summing loops add nothing, so any other type leaves the curve uncut.
    return {};
}

} // namespace

EqCurveParams ReferenceChart::pageCurve()
{
    static const float freqs[] = {63, 160, 400, 1000, 2500, 6300, 12000};
    static const float gains[] = {4, -3, 2.5f, -6, 3, -2, 5};
    EqCurveParams p;
    for (int i = 0; i < 7; ++i) {
        p.freq[i] = freqs[i];
        p.gain[i] = gains[i];
        p.q[i] = 1.4f;
        p.type[i] = i == 0 ? 1 : (i == 6 ? 2 : 0);
    }
    p.hpfFreq = 80;
    p.lpfFreq = 12000;
    p.hpfType = 6;
    p.lpfType = 6;
    p.bandCount = 7;
    return p;
}

ReferenceChart::ReferenceChart(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent() has to cover the whole widget itself,
    // which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReferenceChart::setCurve(const EqCurveParams &c)
{
    curve = c;
    update();
}

void ReferenceChart::setSelected(int band)
{
    selected = band;
    update();
}

void ReferenceChart::paintEvent(QPaintEvent *)
{
    const QRectF plot(25.0, 15.0, width() - 40.0, height() - 35.0);
    // Three decades span the width: 20 Hz is the left edge, 200 Hz a third of the way, 20 kHz the
    // right edge.
    const auto xOf = [&](double hz) { return plot.left() + std::log10(hz / 20.0) / 3.0 * plot.width(); };
    const auto yOf = [&](double db) { return plot.top() + (kDbRange - db) / (2 * kDbRange) * plot.height(); };
    const double zeroY = yOf(0.0);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), QColor(25, 25, 25));

    // Grid and labels.
    p.setFont(QFont(QStringLiteral("Norasi"), 8));
    for (int db = 18; db >= -18; db -= 3) {
        p.setPen(QPen(db == 18 || db == -18 ? QColor(255, 255, 255) : QColor(255, 255, 255, 100), 0.8));
        p.drawLine(QPointF(plot.left(), yOf(db)), QPointF(plot.right(), yOf(db)));
        if (db % 6 == 0) {
            p.setPen(Qt::white);
            p.drawText(QRectF(plot.left() - 20, yOf(db) - 8, 20, 16), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(db));
        }
    }
    // The first decade starts at 10 Hz and the last runs to 90 kHz; the range check keeps only 20
    // Hz to 20 kHz.
    for (int decade = 10; decade <= 10000; decade *= 10) {
        for (int m = 1; m <= 9; ++m) {
            const double hz = double(m) * decade;
            if (hz < 20.0 || hz > 20000.0)
                continue;
            p.setPen(QPen(QColor(255, 255, 255, hz == 20.0 || hz == 20000.0 ? 255 : 100), 0.8));
            p.drawLine(QPointF(xOf(hz), plot.top()), QPointF(xOf(hz), plot.bottom()));
        }
    }
    p.setPen(Qt::white);
    for (int hz : {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}) {
        const QString text = hz < 1000 ? QString::number(hz) : QString::number(hz / 1000) + QLatin1Char('K');
        p.drawText(QRectF(xOf(hz) - 15, plot.bottom() + 2, 30, 15), Qt::AlignCenter, text);
    }

    // Without bands only the grid stays; the cuts' curve and handles are skipped too.
    if (curve.bandCount <= 0)
        return;

    // Every band's own response, shaded against the 0 dB line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60, 180));
    for (int b = 0; b < curve.bandCount; ++b) {
        QPainterPath fill(QPointF(plot.left(), zeroY));
        // 24 points an octave, from about 19.7 Hz; the last few steps pass 20 kHz and are held
        // there.
        for (int i = 8; i <= 252; ++i) {
            const double hz = std::min(20000.0, 15.625 * std::pow(2.0, i / 24.0));
            fill.lineTo(xOf(hz), std::clamp(yOf(bandDb(curve, b, hz)), plot.top(), plot.bottom()));
        }
        // Ends on the 0 dB line where the path began, so the implicit closing edge runs along it.
        fill.lineTo(plot.right(), zeroY);
        p.drawPath(fill);
    }

    // The summed response with the cut sections, clipped to the plot.
    const std::vector<double> hpf = sectionQs(curve.hpfType), lpf = sectionQs(curve.lpfType);
    QPolygonF line;
    for (int i = 27; i <= 743; ++i) {
        const double hz = std::min(20000.0, 15.625 * std::pow(2.0, i / 72.0));
        double db = 0.0;
        for (int b = 0; b < curve.bandCount; ++b)
            db += bandDb(curve, b, hz);
        // The high-pass takes the ratio upside down, which turns the low-pass formula around.
        for (double q : hpf)
            db += cutDb(curve.hpfFreq / hz, q);
        for (double q : lpf)
            db += cutDb(hz / curve.lpfFreq, q);
        line << QPointF(xOf(hz), yOf(db));
    }
    // The line isn't clamped like the fills, as steep cuts fall far below -18 dB; the clip trims
    // it instead. Restoring lifts the clip before the handles are drawn.
    p.save();
    p.setClipRect(plot.adjusted(-1, 0, 1, 0));
    p.setPen(QPen(QColor(0, 225, 0), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    p.restore();

    // Handles: a ring in the band's colour with its number; the selected one
    // larger, with its values.
    static const QColor colours[] = {{46, 204, 113}, {116, 185, 255}, {211, 84, 0},  {255, 190, 118},
                                     {0, 206, 201},  {236, 212, 82},  {189, 197, 129}};
    // Leaves its own black pen and brush set, so callers choose the text pen after it.
    const auto ring = [&](QPointF c, double r, const QColor &colour, bool disc) {
        QRadialGradient g(c, r);
        g.setColorAt(0.0, Qt::transparent);
        g.setColorAt(0.7, Qt::transparent);
        g.setColorAt(0.81, colour);
        g.setColorAt(1.0, colour);
        p.setPen(QPen(Qt::black, 2.0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        if (disc) {
            p.setBrush(QColor(29, 64, 17));
            p.drawEllipse(c, 7.0, 7.0);
        }
    };
    const QFont valueFont = [] {
        QFont f(QStringLiteral("Norasi"));
        f.setPixelSize(12);
        return f;
    }();
    for (int side = 0; side < 2; ++side) {
        const QPointF c(xOf(side == 0 ? curve.hpfFreq : curve.lpfFreq), zeroY);
        ring(c, 11.0, side == 0 ? QColor(255, 0, 0, 150) : QColor(0, 255, 0, 150), true);
        p.setPen(QColor(255, 255, 0));
        p.drawText(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::AlignCenter, side == 0 ? QStringLiteral("HPF") : QStringLiteral("LPF"));
    }
    for (int b = 0; b < curve.bandCount; ++b) {
        // Placed at the band's set gain, not on the summed line. A 4 dB shelf is only at 2 dB at
        // its own frequency, so its handle sits off its fill.
        const QPointF c(xOf(curve.freq[b]), yOf(curve.gain[b]));
        const bool sel = b == selected;
        const QColor colour = colours[b % 7];
        ring(c, sel ? 14.0 : 11.0, colour, !sel);
        p.setPen(colour);
        p.drawText(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::AlignCenter, QString::number(b + 1));
        if (sel) {
            p.setFont(valueFont);
            p.setPen(QColor(255, 255, 20));
            // y grows downwards, so a boost has its values below the handle and a cut above,
            // towards the 0 dB line.
            const double dir = curve.gain[b] >= 0 ? 1.0 : -1.0;
            const QString texts[] = {QStringLiteral("Q:%1").arg(curve.q[b]),
                                     QString::number(curve.gain[b], 'f', 1) + QStringLiteral("dB"),
                                     QString::number(curve.freq[b]) + QStringLiteral("Hz")};
            for (int k = 0; k < 3; ++k)
                p.drawText(QRectF(c.x() - 25, c.y() + dir * (20 + 10 * k) - 8, 50, 16), Qt::AlignCenter, texts[k]);
            // Puts the small font back for the numbers of the bands still to come.
            p.setFont(QFont(QStringLiteral("Norasi"), 8));
        }
    }
}
