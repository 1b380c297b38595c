/*
 * Draws the background grid into a fresh image, and paints band fills, the summed curve, handles
 * and the bypass words with whatever painter it is given. Those painting methods mark the area
 * they may touch in the layers first, because a partial redraw later puts back only marked areas.
 * Positions come from a ChartGeometry whose layout has already run. Handles that are not selected
 * go through PatchScope, whose patch store lives as long as the ChartPainter, as does the curve's
 * point buffer, so one instance must not draw from two threads at once.
 */
#include "ChartPainter.h"

#include "ChartCpu.h"
#include "ChartCurve.h"
#include "ChartGeometry.h"
#include "ChartLayers.h"
#include "ChartMath.h"
#include "ChartPicker.h"
#include "ChartTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

const QColor backgroundColor(25, 25, 25, 255);
const QColor gridColor(255, 255, 255, 100);
const QColor curveColor(0, 225, 0, 255);
const QColor labelColor(255, 255, 255, 255);

const QColor bandFillColor(60, 60, 60, 180);
const QColor innerDiscColor(29, 64, 17);
const QColor valueLabelColor(255, 255, 20);
const QColor hpfRingColor(255, 0, 0, 150);
const QColor lpfRingColor(0, 255, 0, 150);
const QColor cutTextColor(255, 255, 0);

constexpr int kBandColorCount = 15;
constexpr int kMaxBands = ChartCurve::kMaxBands;
constexpr int kLowCutIndex = ChartPicker::kLowCutIndex;
constexpr int kHighCutIndex = ChartPicker::kHighCutIndex;
constexpr int kLabelPointSize = 8;
constexpr int kDbLabelWidth = 20;

const char *const kFontFamily = "Norasi";

// The gradient is clear out to 0.7 of the radius and solid from 0.81, so radius 11 leaves a hole
// of 7.7 px, room for the 7 px inner disc. The caller's pen still outlines the ellipse, and the
// gradient stays set as the brush afterwards.
void drawRing(QPainter &painter, const QPointF &c, int radius, const QColor &ring)
{
    QRadialGradient g(c, radius);
    g.setColorAt(0.0, Qt::transparent);
    g.setColorAt(0.7, Qt::transparent);
    g.setColorAt(0.81, ring);
    g.setColorAt(1.0, ring);
    painter.setBrush(g);
    painter.drawEllipse(c, radius, radius);
}

// Draws a handle that is not selected only when the pixels beneath it
// changed since it was last drawn there; otherwise copies that drawing back.
// Works on image layers with a plain painter; anything else simply draws.
class PatchScope
{
public:
    // Construct this before drawing the handle and keep it in scope until the last stroke: the
    // constructor tries to reuse a patch and the destructor keeps the new one. If reused() is
    // true, the caller must not draw.
    PatchScope(QPainter &painter, ChartPatches &patches, int slot, float x, float y, int item, int radius,
               bool reusable)
        : patches(patches)
    {
        QPaintDevice *device = painter.device();
        // A patch is plain pixels at a fixed place, so a clip, transform, opacity or other blend
        // mode would make a copy differ from a real drawing. The device type check also makes the
        // cast to QImage valid.
        if (!reusable || !device || device->devType() != QInternal::Image || painter.hasClipping()
            || !painter.worldTransform().isIdentity() || painter.opacity() != 1.0
            || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return;
        image = static_cast<QImage *>(device);
        ChartPatches::Look look;
        look.x = x;
        look.y = y;
        look.item = item;
        look.radius = radius;
        // Antialiasing changes the pixels of an otherwise equal handle, so it belongs to the look
        // being compared.
        look.detail = painter.testRenderHint(QPainter::Antialiasing) ? 1 : 0;
        this->slot = slot;
        wasReused = patches.reuse(*image, slot, ChartPatches::squareAt(*image, x, y), look);
    }
    // Runs after the handle has been painted, when the image holds the finished pixels. With reuse
    // ruled out, or a patch just copied back, there is nothing new to keep.
    ~PatchScope()
    {
        if (image && !wasReused)
            patches.keep(*image, slot);
    }
    bool reused() const { return wasReused; }

private:
    ChartPatches &patches;
    // Stays null when reuse is ruled out; reused() is then false and the destructor does nothing.
    QImage *image = nullptr;
    int slot = -1;
    bool wasReused = false;
};

} // namespace

ChartPainter::ChartPainter()
{
    initColors();
    gridFont = QFont(kFontFamily, kLabelPointSize);
    gridFont.setWeight(QFont::Normal);
    numberFont = QFont(kFontFamily, 8);
    numberFont.setWeight(QFont::Normal);
    valueFont = QFont(kFontFamily);
    valueFont.setWeight(QFont::Normal);
    valueFont.setPixelSize(12);
}

void ChartPainter::initColors()
{
    static const int rgb[kBandColorCount][3] = {
        {46, 204, 113}, {116, 185, 255}, {211, 84, 0},   {255, 190, 118}, {0, 206, 201},
        {236, 212, 82}, {189, 197, 129}, {170, 85, 127}, {255, 85, 0},    {0, 170, 127},
        {85, 170, 0},   {85, 170, 127},  {129, 129, 0},  {61, 91, 45},    {94, 62, 94},
    };
    // Fills fifteen of the sixteen entries in bandColors. Lookups take the band modulo
    // kBandColorCount, so they do not reach the last one; a longer table needs both the count and
    // the array to fit.
    for (int i = 0; i < kBandColorCount; ++i)
        bandColors[i] = QColor(rgb[i][0], rgb[i][1], rgb[i][2], 255);
}

QImage ChartPainter::drawGrid(const ChartGeometry &g) const
{
    clearUpperVectorState();
    const int w = int(g.widgetWidth);
    const int h = int(g.widgetHeight);
    if (w <= 0 || h <= 0)
        return QImage();
    const float plotX = g.plotX, plotY = g.plotY, plotWidth = g.plotWidth, xScale = g.xScale;
    // ChartLayers copies the grid into its other layers and restores rectangles at four bytes per
    // pixel, so this format must stay 32 bits wide.
    QImage pix(w, h, QImage::Format_RGB32);
    pix.fill(backgroundColor);
    QPainter painter(&pix);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(gridFont);

    QPen pen;
    pen.setWidthF(0.8);
    float d = 0.0f;
    // Thirteen lines from 18 to -18 dB, with a label on those divisible by 6.
    for (int db = ChartGeometry::dbMax; db >= ChartGeometry::dbMin; db -= 3) {
        pen.setColor(db == ChartGeometry::dbMax || db == ChartGeometry::dbMin ? labelColor : gridColor);
        painter.setPen(pen);
        painter.drawLine(int(plotX), int(plotY + d), int(plotX + plotWidth), int(plotY + d));
        if (db % 6 == 0) {
            painter.setPen(labelColor);
            painter.drawText(QRectF(plotX - kDbLabelWidth, plotY + d - kLabelPointSize, kDbLabelWidth,
                                    2 * kLabelPointSize),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(db));
        }
        // Advances only while another line follows, so d ends on the -18 dB line rather than 3 dB
        // below it. The vertical lines and the frequency labels below depend on that.
        if (db - 3 >= ChartGeometry::dbMin)
            d = g.nextDbLineOffset(d);
    }
    const float D = d;
    const int labelTop = int(plotY + D + 2.0f);

    painter.setPen(labelColor);
    painter.drawText(QRect(int(plotX - 15.0f), labelTop, 30, 15), Qt::AlignCenter, QStringLiteral("20"));
    pen.setColor(labelColor);
    painter.setPen(pen);
    painter.drawLine(int(plotX), int(plotY), int(plotX), int(plotY + D));

    pen.setColor(gridColor);
    painter.setPen(pen);
    for (int decade = 10; decade <= 1000; decade *= 10) {
        // The decade of 10 starts at 30 Hz because 20 Hz is the left edge, drawn above. The last
        // decade stops at 10 kHz, and the right edge stands for 20 kHz.
        for (int m = (decade == 10 ? 3 : 2); m <= 10; ++m) {
            const float f = float(m * decade);
            const int v = int((std::log(f) - ChartMath::kLn20) * xScale);
            painter.drawLine(int(plotX + v), int(plotY), int(plotX + v), int(plotY + D));
        }
    }
    pen.setColor(labelColor);
    painter.setPen(pen);
    painter.drawLine(int(plotX + plotWidth), int(plotY), int(plotX + plotWidth), int(plotY + D));

    painter.setPen(labelColor);
    static const int labelled[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    for (int f : labelled) {
        // 20 kHz lies three decades above 20 Hz, so ln 1000 gives its offset directly, without the
        // rounding of a subtraction before the truncation.
        const int v = f == 20000 ? int(std::log(1000.0f) * xScale)
                                 : int((std::log(float(f)) - ChartMath::kLn20) * xScale);
        const QString text = f < 1000 ? QString::number(f) : QString::number(f / 1000) + QLatin1Char('K');
        painter.drawText(QRect(int(v + plotX - 15.0f), labelTop, 30, 15), Qt::AlignCenter, text);
    }
    painter.end();
    return pix;
}

// Builds a closed shape between the band's curve and the 0 dB line: it starts on that line at the
// left edge, follows the points and returns to it. The points are expected in order of rising x.
void ChartPainter::drawBandFill(QPainter &painter, const ChartGeometry &g, const QVector<QPointF> &bandPoints,
                                ChartLayers &layers)
{
    clearUpperVectorState();
    if (bandPoints.isEmpty())
        return;
    const float plotX = g.plotX, plotY = g.plotY, zeroDbY = g.zeroDbY;
    QPainterPath path(QPointF(plotX, zeroDbY));
    float lastX = -1.0f;
    bool taken = false;
    for (const QPointF &pt : bandPoints) {
        const float x = float(pt.x());
        // Drops points at or left of the plot's edge, such as the first band grid frequency of
        // about 19.7 Hz, and points that do not advance, such as the repeats at the 20 kHz cap.
        if (x <= plotX || (taken && x <= lastX))
            continue;
        float y = float(pt.y());
        if (y < plotY)
            y = plotY;
        if (y > float(g.plotBottomY))
            y = float(g.plotBottomY);
        path.lineTo(x, y);
        lastX = x;
        taken = true;
    }
    const QPointF &last = bandPoints.last();
    // A curve that does not end at 0 dB is first brought to that line at the right edge; closing
    // straight from its last point would cut a slanted line across the fill.
    if (float(last.y()) != zeroDbY)
        path.lineTo(g.plotRightX, zeroDbY);
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(bandFillColor);
    // The path has only straight segments, so its elements are its corners and can be marked as a
    // line. Passing true widens each stretch to the 0 dB line, which covers the filled inside as
    // well as the outline.
    std::vector<QPointF> outline;
    outline.reserve(std::size_t(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i)
        outline.emplace_back(path.elementAt(i));
    layers.markDrawnAlong(outline.data(), int(outline.size()), true, zeroDbY);
    painter.drawPath(path);
}

// Draws one polyline for each stretch of the curve inside the plot. A stretch that leaves ends on
// the border at the x of the first outside point, and the next begins on the border at the x of
// the last outside point. With the top at 20, leaving through (31, 10) ends the stretch at (31,
// 20).
void ChartPainter::drawCurve(QPainter &painter, const ChartGeometry &g, const QVector<QPointF> &curvePoints,
                             ChartLayers &layers)
{
    clearUpperVectorState();
    // Half the pen's width and its square caps stay within the 4 px that markDrawn adds; a much
    // wider pen would leave traces behind on partial redraws.
    QPen pen(curveColor, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const float bottom = float(g.plotBottomY);
    const float top = g.plotY;
    const float rightX = float(g.plotRightX);
    polyBuffer.clear();
    bool started = false;
    bool haveExit = false;
    bool exitBelow = false;
    float exitX = 0.0f;
    // Marks, draws and empties the current stretch. Clearing keeps the buffer's capacity, so later
    // curves seldom allocate.
    auto flush = [&]() {
        if (!polyBuffer.empty()) {
            layers.markDrawnAlong(polyBuffer.data(), int(polyBuffer.size()), false, g.zeroDbY);
            painter.drawPolyline(polyBuffer.data(), int(polyBuffer.size()));
            polyBuffer.clear();
        }
    };
    for (const QPointF &pt : curvePoints) {
        const float x = float(pt.x());
        const float y = float(pt.y());
        // NaN fails every comparison and would be taken for an exit through the top, breaking the
        // line. Infinities need no test: -inf dB gives y = +inf, which counts as below the plot.
        if (std::isnan(y))
            continue;
        if (!started) {
            if (y >= top && y <= bottom) {
                started = true;
                if (haveExit) {
                    polyBuffer.emplace_back(exitX, exitBelow ? bottom : top);
                    haveExit = false;
                }
                polyBuffer.emplace_back(x, y);
                if (x >= rightX)
                    break;
            } else {
                // Before the first visible point only the latest outside one is remembered, so the
                // curve enters from the border next to where it becomes visible.
                exitX = x;
                exitBelow = y > bottom;
                haveExit = true;
            }
            continue;
        }
        // Once drawing has started, a point exactly on the border counts as outside, whereas the
        // first visible point may lie on it.
        if (y > top && y < bottom) {
            if (polyBuffer.empty() && haveExit) {
                polyBuffer.emplace_back(exitX, exitBelow ? bottom : top);
                haveExit = false;
            } else {
                polyBuffer.emplace_back(x, y);
            }
            if (x >= rightX)
                break;
        } else {
            exitBelow = y >= bottom;
            exitX = x;
            haveExit = true;
            // Only the first outside point closes the stretch. Later ones find the buffer empty
            // and just move exitX along.
            if (!polyBuffer.empty()) {
                polyBuffer.emplace_back(x, exitBelow ? bottom : top);
                flush();
            }
        }
    }
    // Draws the stretch still open when the points run out or the right edge ends the loop.
    flush();
}

QRectF ChartPainter::drawBandHandle(QPainter &painter, const ChartScene &scene, int band, ChartLayers &layers)
{
    clearUpperVectorState();
    const ChartGeometry &g = scene.geometry;
    // The handle sits at the whole hertz, while its label shows the unrounded value. Anything
    // below 1 Hz truncates to 0 or less, whose logarithm is not finite, so the handle is left out
    // and gets an empty square.
    const float freq = float(ChartMath::truncToInt(scene.params.freq[band]));
    const float gain = scene.params.gain[band];
    const float x = g.plotX + (std::log(freq) - ChartMath::kLn20) * g.xScale;
    const float y = g.dbToY(gain);
    if (!std::isfinite(x) || !std::isfinite(y))
        return QRectF();
    // The square to press is centred on whole pixels while the drawing keeps the fraction: x =
    // 120.7 gives 110 to 130.
    const QRectF square(double(ChartMath::truncToInt(x)) - 10.0, double(ChartMath::truncToInt(y)) - 10.0, 20.0,
                        20.0);

    const bool selected = band == scene.selection;
    const int radius = selected ? int(11.0f * scene.pulseScale) : 11;
    // Ring, number and, when selected, the value labels 20 to 40 px away.
    layers.markDrawn(selected ? QRectF(x - 40.0f, y - 60.0f, 80.0f, 120.0f)
                              : QRectF(x - 20.0f, y - 20.0f, 40.0f, 40.0f));
    // The area is marked before this because copying a patch back changes the layer just as
    // drawing does. The selected handle is excluded: its labels show Q, which is not part of the
    // look, so a stale value could be copied back.
    PatchScope patch(painter, patches, band, x, y, band, radius, !selected);
    if (patch.reused())
        return square;
    // Colours repeat for bands beyond the table.
    const QColor colour = bandColors[band % kBandColorCount];
    const QPointF c(x, y);
    painter.setPen(QPen(Qt::black, 2.0));
    drawRing(painter, c, radius, colour);
    // The selected handle has no inner disc, so the layer beneath shows through its ring.
    if (!selected) {
        painter.setBrush(innerDiscColor);
        painter.drawEllipse(c, 7.0, 7.0);
    }
    painter.setFont(numberFont);
    painter.setPen(colour);
    painter.drawText(QRectF(x - 8.0f, y - 8.0f, 16.0f, 16.0f), Qt::AlignCenter, QString::number(band + 1));

    if (selected) {
        painter.setFont(valueFont);
        painter.setPen(valueLabelColor);
        // y grows downwards, so a boosted band has its labels below the handle and a cut band
        // above it, both towards the 0 dB line. At +18 or -18 dB the text therefore stays within
        // the plot's height instead of running past its edge.
        const float dir = gain >= 0.0f ? 1.0f : -1.0f;
        const QString texts[3] = {
            QStringLiteral("Q:") + QString::number(scene.params.q[band], 'g', 6),
            QString::number(gain, 'f', 1) + QStringLiteral("dB"),
            QString::number(scene.params.freq[band], 'g', 6) + QStringLiteral("Hz"),
        };
        for (int k = 0; k < 3; ++k) {
            const float cy = y + dir * float(20 + 10 * k);
            painter.drawText(QRectF(x - 25.0f, cy - 8.0f, 50.0f, 16.0f), Qt::AlignCenter, texts[k]);
        }
    }
    return square;
}

QRectF ChartPainter::drawCutHandle(QPainter &painter, const ChartScene &scene, int side, ChartLayers &layers)
{
    clearUpperVectorState();
    const ChartGeometry &g = scene.geometry;
    const float freq = side == 0 ? scene.params.hpfFreq : scene.params.lpfFreq;
    const float x = g.freqToX(freq);
    // dbMax times the scale is 18 dB below the top, so cut handles sit on the 0 dB line.
    const float y = g.plotY + float(ChartGeometry::dbMax) * g.yScale;
    // A cut frequency of zero or below has no place on a log axis.
    if (!std::isfinite(x))
        return QRectF();
    const bool selected = scene.selection == (side == 0 ? kLowCutIndex : kHighCutIndex);
    const int radius = selected ? int(11.0f * scene.pulseScale) : 11;
    const QRectF square(x - 10.0f, y - 10.0f, 20.0f, 20.0f);
    // The selected handle's only label is above it, so the area reaches 40 px up but 20 px down; a
    // label placed below would need more.
    layers.markDrawn(selected ? QRectF(x - 40.0f, y - 40.0f, 80.0f, 60.0f)
                              : QRectF(x - 20.0f, y - 20.0f, 40.0f, 40.0f));
    // The two cut handles use the slots just after the bands', so they share no patch with a band
    // whose index is below kMaxBands.
    PatchScope patch(painter, patches, kMaxBands + side, x, y, side == 0 ? kLowCutIndex : kHighCutIndex, radius,
                     !selected);
    if (patch.reused())
        return square;
    const QPointF c(x, y);
    painter.setPen(QPen(Qt::black, side == 0 ? 1.0 : 2.0));
    drawRing(painter, c, radius, side == 0 ? hpfRingColor : lpfRingColor);
    if (!selected) {
        painter.setBrush(innerDiscColor);
        painter.drawEllipse(c, 7.0, 7.0);
    }
    painter.setFont(numberFont);
    painter.setPen(cutTextColor);
    painter.drawText(QRectF(x - 8.0f, y - 8.0f, 16.0f, 16.0f), Qt::AlignCenter,
                     side == 0 ? QStringLiteral("HPF") : QStringLiteral("LPF"));
    if (selected) {
        painter.setFont(valueFont);
        painter.setPen(valueLabelColor);
        // Only the label is cut to whole hertz; the handle's position uses the full frequency,
        // unlike a band's.
        painter.drawText(QRectF(x - 25.0f, y - 20.0f - 8.0f, 50.0f, 16.0f), Qt::AlignCenter,
                         QString::number(ChartMath::truncToInt(freq)) + QStringLiteral("Hz"));
    }
    return square;
}

void ChartPainter::drawBypassText(QPainter &painter, const ChartGeometry &g, ChartLayers &layers)
{
    clearUpperVectorState();
    QFont font(kFontFamily);
    font.setBold(true);
    // The scale is the plot height over 36 dB, so 18 dB is half the plot: 180 px high gives 90 px
    // letters. Qt rejects a pixel size of zero or below, so a tiny or empty plot keeps the font's
    // default size.
    const int px = int(18.0f * g.yScale);
    if (px > 0)
        font.setPixelSize(px);
    painter.setFont(font);
    painter.setPen(gridColor);
    // The words may be wider than the plot on a small chart.
    layers.markDrawn(QRectF(0.0, 0.0, double(g.widgetWidth), double(g.widgetHeight)));
    painter.drawText(QRectF(g.plotX, g.plotY, g.plotWidth, g.plotHeight), Qt::AlignCenter,
                     QStringLiteral("EQ BYPASS"));
}
