#include "Chartview.h"

#include "ChartCpu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <cstring>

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
constexpr int kMaxBands = 31;
constexpr int kLowCutIndex = 100;
constexpr int kHighCutIndex = 200;

const char *const kFontFamily = "Norasi";

// Natural-log base and offset of the drag mapping, as the device software
// has always computed them.
constexpr float kDragBase = 2.71828f;
constexpr float kDragOffset = 2.9957323f;

// Truncation of a float that may come from outside (typed text, a curve
// taken unchecked): saturates instead of overflowing the conversion.
int truncToInt(float hz)
{
    if (std::isnan(hz))
        return 0;
    if (hz >= 2147483520.0f)
        return 2147483647;
    if (hz <= -2147483648.0f)
        return -2147483647 - 1;
    return int(hz);
}

int16_t reportHz(float hz)
{
    const int v = truncToInt(hz);
    return int16_t(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

// Layers are redrawn from a lower one many times a second: copy into the
// buffer a layer already owns rather than sharing and then detaching, which
// would allocate a fresh image every time.
void copyLayer(QImage &to, const QImage &from)
{
    if (from.isNull()) {
        to = QImage();
        return;
    }
    if (to.size() != from.size() || to.format() != from.format() || !to.isDetached()
        || to.bytesPerLine() != from.bytesPerLine()) {
        to = from.copy();
        return;
    }
    std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
}

// Puts back the part of a layer that a redraw painted over.
void restoreRect(QImage &to, const QImage &from, const QRect &r)
{
    const QRect part = r & from.rect();
    if (part.isEmpty())
        return;
    const std::size_t bytes = std::size_t(part.width()) * 4;
    for (int row = part.top(); row <= part.bottom(); ++row)
        std::memcpy(to.scanLine(row) + part.left() * 4, from.constScanLine(row) + part.left() * 4, bytes);
}

int clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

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
    PatchScope(QPainter &painter, ChartPatches &patches, int slot, float x, float y, int item, int radius,
               bool reusable)
        : patches(patches)
    {
        QPaintDevice *device = painter.device();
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
        look.detail = painter.testRenderHint(QPainter::Antialiasing) ? 1 : 0;
        this->slot = slot;
        wasReused = patches.reuse(*image, slot, ChartPatches::squareAt(*image, x, y), look);
    }
    ~PatchScope()
    {
        if (image && !wasReused)
            patches.keep(*image, slot);
    }
    bool reused() const { return wasReused; }

private:
    ChartPatches &patches;
    QImage *image = nullptr;
    int slot = -1;
    bool wasReused = false;
};

} // namespace

int Chartview::selIndex = -1;

Chartview::Chartview(QWidget *parent)
    : QWidget(parent)
{
    resize(670, 210);
    initColors();
    for (int k = 0; k < 4; ++k) {
        hpfSectionQ[k] = 0.0f;
        lpfSectionQ[k] = 0.0f;
    }
    params.bandCount = -1;

    gridFont = QFont(kFontFamily, labelPointSize);
    gridFont.setWeight(QFont::Normal);
    numberFont = QFont(kFontFamily, 8);
    numberFont.setWeight(QFont::Normal);
    valueFont = QFont(kFontFamily);
    valueFont.setWeight(QFont::Normal);
    valueFont.setPixelSize(12);

    animation = new QVariantAnimation(this);
    animation->setStartValue(0);
    animation->setEndValue(10);
    animation->setDuration(100);
    connect(animation, &QVariantAnimation::valueChanged, this, &Chartview::updateRadius);

    pulseTimer = new QTimer(this);
    pulseTimer->setSingleShot(false);
    connect(pulseTimer, &QTimer::timeout, this, &Chartview::ontimeout);
}

Chartview::~Chartview() = default;

// ---------------------------------------------------------------- selection

int Chartview::effectiveSelection() const
{
    if (selIndex == kLowCutIndex || selIndex == kHighCutIndex)
        return selIndex;
    if (selIndex >= 0 && selIndex < params.bandCount)
        return selIndex;
    return -1;
}

bool Chartview::isBandSelected() const
{
    const int s = effectiveSelection();
    return s >= 0 && s < kLowCutIndex;
}

int Chartview::selectedIndex() const
{
    return selIndex;
}

void Chartview::restartAnimation()
{
    animation->stop();
    animation->start();
}

void Chartview::selectBand(int index)
{
    if (index == selIndex)
        return;
    selIndex = index;
    restartAnimation();
    if (!drawEnabled)
        return;
    if (effectiveSelection() == -1) {
        redrawAll();
    } else {
        rebuildFills();
        redrawSelection();
    }
}

void Chartview::setSelectedFreq(float hz)
{
    if (!isBandSelected())
        return;
    setBandFreq(selIndex, truncToInt(hz));
    redrawSelection();
}

void Chartview::setSelectedGain(float dB)
{
    if (!isBandSelected())
        return;
    params.gain[selIndex] = dB;
    redrawSelection();
}

void Chartview::setSelectedQ(float q)
{
    if (!isBandSelected())
        return;
    params.q[selIndex] = q;
    redrawSelection();
}

void Chartview::setBandType(int band, int type)
{
    if (band < 0 || band >= params.bandCount)
        return;
    params.type[band] = type;
    if (effectiveSelection() == -1)
        redrawAll();
    else
        redrawSelection();
}

int Chartview::bandType(int band) const
{
    if (band < 0 || band >= params.bandCount)
        return -1;
    return params.type[band];
}

void Chartview::moveCut(int side, int hz)
{
    if (selIndex < kLowCutIndex || selIndex > kHighCutIndex)
        return;
    setCutFreq(side, hz);
    redrawSelection();
}

void Chartview::setEqEnabled(bool enabled)
{
    eqEnabled = enabled;
    if (effectiveSelection() == -1)
        redrawAll();
    else
        redrawSelection();
}

void Chartview::setCutsSelectable(bool on)
{
    cutsSelectable = on;
}

void Chartview::setLowCutVisible(bool on)
{
    lowCutVisible = on;
}

void Chartview::setHighCutVisible(bool on)
{
    highCutVisible = on;
}

void Chartview::setBandHandlesVisible(bool on)
{
    bandHandlesVisible = on;
}

void Chartview::setDrawEnabled(bool on)
{
    drawEnabled = on;
    if (!on)
        return;
    selIndex = -1;
    if (widgetWidth > 0 && widgetHeight > 0)
        redrawAll();
}

// ------------------------------------------------------------ curve model

void Chartview::setAllParams(EqCurveParams p)
{
    params = p;
    // A count from outside the record's room would read past the band arrays.
    params.bandCount = clampInt(params.bandCount, -1, kMaxBands);
    for (int i = 0; i < params.bandCount; ++i) {
        // Compare as floats so that values beyond int's range clamp too.
        float f = params.freq[i];
        if (!(f >= float(bandFreqMin)))
            f = float(bandFreqMin);
        else if (f > float(bandFreqMax))
            f = float(bandFreqMax);
        params.freq[i] = f;
    }
    redrawAll();
}

EqCurveParams Chartview::getParams() const
{
    return params;
}

void Chartview::setBandFreq(int index, int hz)
{
    if (index < 0 || index >= params.bandCount)
        return;
    params.freq[index] = float(clampInt(hz, bandFreqMin, bandFreqMax));
}

void Chartview::setCutFreq(int side, int hz)
{
    setCutFreqWithin(side, hz, hpfMin, hpfMax, lpfMin, lpfMax);
}

void Chartview::setCutFreqAlt(int side, int hz)
{
    setCutFreqWithin(side, hz, altHpfMin, altHpfMax, altLpfMin, altLpfMax);
}

// A cut that would cross the other one stops on it, unless the other one lies
// outside this handle's own limits.
void Chartview::setCutFreqWithin(int side, int hz, int hMin, int hMax, int lMin, int lMax)
{
    if (side == 0) {
        if (float(hz) > params.lpfFreq && params.lpfFreq <= float(hMax))
            params.hpfFreq = params.lpfFreq;
        else
            params.hpfFreq = float(clampInt(hz, hMin, hMax));
    } else if (side == 1) {
        if (float(hz) < params.hpfFreq && params.hpfFreq >= float(lMin))
            params.lpfFreq = params.hpfFreq;
        else
            params.lpfFreq = float(clampInt(hz, lMin, lMax));
    }
}

namespace {

// Limits rule shared by the band and cut ranges: a minimum below the bound
// resets only the minimum, else a maximum above it resets only the maximum.
void applyRange(int min, int max, int lowBound, int highBound, int &outMin, int &outMax)
{
    if (min < lowBound)
        outMin = lowBound;
    else if (max > highBound)
        outMax = highBound;
    else {
        outMin = min;
        outMax = max;
    }
}

} // namespace

void Chartview::setFreqRange(int min, int max)
{
    applyRange(min, max, 20, 20000, bandFreqMin, bandFreqMax);
}

void Chartview::setLowCutRange(int min, int max)
{
    applyRange(min, max, bandFreqMin, bandFreqMax, hpfMin, hpfMax);
}

void Chartview::setHighCutRange(int min, int max)
{
    applyRange(min, max, bandFreqMin, bandFreqMax, lpfMin, lpfMax);
}

void Chartview::setAltCutRange(int hpfMinHz, int hpfMaxHz, int lpfMinHz, int lpfMaxHz)
{
    altHpfMin = hpfMinHz;
    altHpfMax = hpfMaxHz;
    altLpfMin = lpfMinHz;
    altLpfMax = lpfMaxHz;
}

void Chartview::setUseAltCutRange(bool on)
{
    altCutRangeEnabled = on;
}

void Chartview::setLowCutType(int type)
{
    params.hpfType = type;
    setCutQs(type, 0);
    if (effectiveSelection() == -1)
        redrawAll();
    else
        redrawSelection();
}

void Chartview::setHighCutType(int type)
{
    params.lpfType = type;
    setCutQs(type, 1);
    if (effectiveSelection() == -1)
        redrawAll();
    else
        redrawSelection();
}

void Chartview::setCutQs(int type, int side)
{
    if (side == 0)
        ChartMath::cutSectionQs(type, hpfSectionQ);
    else if (side == 1)
        ChartMath::cutSectionQs(type, lpfSectionQ);
}

void Chartview::setLowCutQs(int type)
{
    setCutQs(type, 0);
}

void Chartview::setHighCutQs(int type)
{
    setCutQs(type, 1);
}

int Chartview::setCutPos(int side, int thousandths)
{
    if (side != 0 && side != 1)
        return 0;
    if (selIndex == kLowCutIndex || selIndex == kHighCutIndex) {
        int hz;
        if (thousandths <= 0)
            hz = 20;
        else if (thousandths >= 1000)
            hz = 20000;
        else
            hz = truncToInt(xToFreq(plotX + float(thousandths) / 1000.0f * plotWidth));
        setCutFreq(side, hz);
        redrawSelection();
    }
    return truncToInt(side == 0 ? params.hpfFreq : params.lpfFreq);
}

int Chartview::cutPos(int side) const
{
    if (side != 0 && side != 1)
        return -1;
    if (!(plotWidth > 0.0f))
        return -1;
    const float hz = side == 0 ? params.hpfFreq : params.lpfFreq;
    const float pos = (freqToX(hz) - plotX) / plotWidth * 1000.0f;
    return std::isnan(pos) ? -1 : truncToInt(pos);
}

void Chartview::moveCutToX(int side, int x)
{
    if (side != 0 && side != 1)
        return;
    dragCutTo(side, x);
}

// ------------------------------------------------------ geometry and math

float Chartview::freqToX(float hz) const
{
    return plotX + (std::log(hz) - ChartMath::kLn20) * xScale;
}

float Chartview::xToFreq(float x) const
{
    return std::pow(kDragBase, (x - plotX) / xScale + kDragOffset);
}

QPointF Chartview::pointAt(float hz, float dB) const
{
    return QPointF(freqToX(hz), plotY + (18.0f - dB) * yScale);
}

float Chartview::plotLeft() const
{
    return plotX;
}

float Chartview::plotRight() const
{
    return plotX + plotWidth;
}

bool Chartview::plotUsable() const
{
    return plotWidth > 0.0f && plotHeight > 0.0f;
}

void Chartview::calcLayout()
{
    plotX = marginLeft + 5.0f;
    plotY = marginTop + 5.0f;
    plotWidth = widgetWidth - marginLeft - marginRight - 10.0f;
    plotHeight = widgetHeight - marginTop - marginBottom - 10.0f;
    plotRightX = int(plotX + plotWidth);
    yScale = plotHeight / float(std::abs(dbMax) + std::abs(dbMin));
    xScale = plotWidth / 3.0f / 2.302585092994046f;
    zeroDbY = plotY + 18.0f * yScale;
    cache.setGeometry(plotX, xScale);
    drawGrid();
    emit RangeChange();
}

float Chartview::peakDb(float f, float fb, float Q, float A)
{
    return ChartMath::peakDb(f, fb, Q, A);
}

float Chartview::lowShelfDb(float f, float fb, float Q, float A)
{
    return ChartMath::lowShelfDb(f, fb, Q, A);
}

float Chartview::highShelfDb(float f, float fb, float Q, float A)
{
    return ChartMath::highShelfDb(f, fb, Q, A);
}

float Chartview::highPassDb(float f, float fc, float Q)
{
    return ChartMath::highPassDb(f, fc, Q);
}

float Chartview::lowPassDb(float f, float fc, float Q)
{
    return ChartMath::lowPassDb(f, fc, Q);
}

float Chartview::cutResponseDb(float f) const
{
    float db = 0.0f;
    for (int k = 0; k < 4; ++k) {
        if (hpfSectionQ[k] != 0.0f)
            db += highPassDb(f, params.hpfFreq, hpfSectionQ[k]);
        if (lpfSectionQ[k] != 0.0f)
            db += lowPassDb(f, params.lpfFreq, lpfSectionQ[k]);
    }
    return db;
}

float Chartview::bandGridFreq(int i)
{
    return ChartMath::bandGridFreq(i);
}

float Chartview::curveGridFreq(int i)
{
    return ChartMath::curveGridFreq(i);
}

void Chartview::calcBandCurve(int band)
{
    clearUpperVectorState();
    bandPoints.clear();
    if (band < 0 || band >= kMaxBands)
        return;
    cache.setGeometry(plotX, xScale);
    const float *db = cache.bandCoarse(params, band);
    const float *xs = cache.bandGridX();
    bandPoints.reserve(ChartMath::kBandGridPoints);
    for (int j = 0; j < ChartMath::kBandGridPoints; ++j)
        bandPoints.append(QPointF(xs[j], plotY + (18.0f - db[j]) * yScale));
}

void Chartview::calcBandCurveChecked(int band)
{
    if (band >= 0 && band < params.bandCount)
        calcBandCurve(band);
}

void Chartview::calcCurve()
{
    clearUpperVectorState();
    curvePoints.clear();
    cache.setGeometry(plotX, xScale);
    const int n = clampInt(params.bandCount, 0, kMaxBands);
    const float *bands[kMaxBands];
    for (int b = 0; b < n; ++b)
        bands[b] = cache.bandFine(params, b);
    const float *cut = cache.cutFine(params.hpfFreq, hpfSectionQ, params.lpfFreq, lpfSectionQ);
    const float *xs = cache.curveGridX();
    curvePoints.reserve(ChartMath::kCurveGridPoints);
    for (int j = 0; j < ChartMath::kCurveGridPoints; ++j) {
        float total = 0.0f;
        for (int b = 0; b < n; ++b)
            total += bands[b][j];
        total += cut[j];
        curvePoints.append(QPointF(xs[j], plotY + (18.0f - total) * yScale));
    }
}

// ----------------------------------------------------------------- drawing

void Chartview::initColors()
{
    static const int rgb[kBandColorCount][3] = {
        {46, 204, 113}, {116, 185, 255}, {211, 84, 0},   {255, 190, 118}, {0, 206, 201},
        {236, 212, 82}, {189, 197, 129}, {170, 85, 127}, {255, 85, 0},    {0, 170, 127},
        {85, 170, 0},   {85, 170, 127},  {129, 129, 0},  {61, 91, 45},    {94, 62, 94},
    };
    for (int i = 0; i < kBandColorCount; ++i)
        bandColors[i] = QColor(rgb[i][0], rgb[i][1], rgb[i][2], 255);
}

void Chartview::drawGrid()
{
    clearUpperVectorState();
    const int w = int(widgetWidth);
    const int h = int(widgetHeight);
    if (w <= 0 || h <= 0) {
        gridLayer = QImage();
        return;
    }
    QImage pix(w, h, QImage::Format_RGB32);
    pix.fill(backgroundColor);
    QPainter painter(&pix);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(gridFont);

    QPen pen;
    pen.setWidthF(0.8);
    float d = 0.0f;
    for (int db = dbMax; db >= dbMin; db -= 3) {
        pen.setColor(db == dbMax || db == dbMin ? labelColor : gridColor);
        painter.setPen(pen);
        painter.drawLine(int(plotX), int(plotY + d), int(plotX + plotWidth), int(plotY + d));
        if (db % 6 == 0) {
            painter.setPen(labelColor);
            painter.drawText(QRectF(plotX - dbLabelWidth, plotY + d - labelPointSize, dbLabelWidth,
                                    2 * labelPointSize),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(db));
        }
        if (db - 3 >= dbMin)
            d += 3.0f * yScale;
    }
    const float D = d;
    plotBottomY = int(plotY + D);
    const int labelTop = int(plotY + D + 2.0f);

    painter.setPen(labelColor);
    painter.drawText(QRect(int(plotX - 15.0f), labelTop, 30, 15), Qt::AlignCenter, QStringLiteral("20"));
    pen.setColor(labelColor);
    painter.setPen(pen);
    painter.drawLine(int(plotX), int(plotY), int(plotX), int(plotY + D));

    pen.setColor(gridColor);
    painter.setPen(pen);
    for (int decade = 10; decade <= 1000; decade *= 10) {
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
        const int v = f == 20000 ? int(std::log(1000.0f) * xScale)
                                 : int((std::log(float(f)) - ChartMath::kLn20) * xScale);
        const QString text = f < 1000 ? QString::number(f) : QString::number(f / 1000) + QLatin1Char('K');
        painter.drawText(QRect(int(v + plotX - 15.0f), labelTop, 30, 15), Qt::AlignCenter, text);
    }
    painter.end();
    gridLayer = pix;
}

void Chartview::drawBandFill(QPainter &painter)
{
    clearUpperVectorState();
    if (bandPoints.isEmpty())
        return;
    QPainterPath path(QPointF(plotX, zeroDbY));
    lastX = -1.0f;
    lastY = -1.0f;
    bool taken = false;
    for (const QPointF &pt : bandPoints) {
        const float x = float(pt.x());
        if (x <= plotX || (taken && x <= lastX))
            continue;
        float y = float(pt.y());
        if (y < plotY)
            y = plotY;
        if (y > float(plotBottomY))
            y = float(plotBottomY);
        path.lineTo(x, y);
        lastX = x;
        lastY = y;
        taken = true;
    }
    const QPointF &last = bandPoints.last();
    if (float(last.y()) != zeroDbY)
        path.lineTo(plotRightX, zeroDbY);
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(bandFillColor);
    std::vector<QPointF> outline;
    outline.reserve(std::size_t(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i)
        outline.emplace_back(path.elementAt(i));
    markDrawnAlong(outline.data(), int(outline.size()), true);
    painter.drawPath(path);
}

void Chartview::drawCurve(QPainter &painter)
{
    clearUpperVectorState();
    QPen pen(curveColor, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const float bottom = float(plotBottomY);
    const float top = plotY;
    polyBuffer.clear();
    bool started = false;
    bool haveExit = false;
    bool exitBelow = false;
    float exitX = 0.0f;
    auto flush = [&]() {
        if (!polyBuffer.empty()) {
            markDrawnAlong(polyBuffer.data(), int(polyBuffer.size()), false);
            painter.drawPolyline(polyBuffer.data(), int(polyBuffer.size()));
            polyBuffer.clear();
        }
    };
    for (const QPointF &pt : curvePoints) {
        const float x = float(pt.x());
        const float y = float(pt.y());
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
                if (x >= float(plotRightX))
                    break;
            } else {
                exitX = x;
                exitBelow = y > bottom;
                haveExit = true;
            }
            continue;
        }
        if (y > top && y < bottom) {
            if (polyBuffer.empty() && haveExit) {
                polyBuffer.emplace_back(exitX, exitBelow ? bottom : top);
                haveExit = false;
            } else {
                polyBuffer.emplace_back(x, y);
            }
            if (x >= float(plotRightX))
                break;
        } else {
            exitBelow = y >= bottom;
            exitX = x;
            haveExit = true;
            if (!polyBuffer.empty()) {
                polyBuffer.emplace_back(x, exitBelow ? bottom : top);
                flush();
            }
        }
    }
    flush();
}

void Chartview::drawBandHandle(QPainter &painter, int band)
{
    clearUpperVectorState();
    if (!bandHandlesVisible || band < 0 || band >= kMaxBands)
        return;
    const float freq = float(truncToInt(params.freq[band]));
    const float gain = params.gain[band];
    const float x = plotX + (std::log(freq) - ChartMath::kLn20) * xScale;
    const float y = plotY + (18.0f - gain) * yScale;
    // A handle that has no place on the plot cannot be hit where it once was.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        bandHitRects[band] = QRectF();
        return;
    }
    bandHitRects[band] = QRectF(double(truncToInt(x)) - 10.0, double(truncToInt(y)) - 10.0, 20.0, 20.0);

    const bool selected = band == effectiveSelection();
    const int radius = selected ? int(11.0f * pulseScale) : 11;
    // Ring, number and, when selected, the value labels 20 to 40 px away.
    markDrawn(selected ? QRectF(x - 40.0f, y - 60.0f, 80.0f, 120.0f) : QRectF(x - 20.0f, y - 20.0f, 40.0f, 40.0f));
    PatchScope patch(painter, patches, band, x, y, band, radius, !selected);
    if (patch.reused())
        return;
    // Colours repeat for bands beyond the table.
    const QColor colour = bandColors[band % kBandColorCount];
    const QPointF c(x, y);
    painter.setPen(QPen(Qt::black, 2.0));
    drawRing(painter, c, radius, colour);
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
        const float dir = gain >= 0.0f ? 1.0f : -1.0f;
        const QString texts[3] = {
            QStringLiteral("Q:") + QString::number(params.q[band], 'g', 6),
            QString::number(gain, 'f', 1) + QStringLiteral("dB"),
            QString::number(params.freq[band], 'g', 6) + QStringLiteral("Hz"),
        };
        for (int k = 0; k < 3; ++k) {
            const float cy = y + dir * float(20 + 10 * k);
            painter.drawText(QRectF(x - 25.0f, cy - 8.0f, 50.0f, 16.0f), Qt::AlignCenter, texts[k]);
        }
    }
}

void Chartview::drawCutHandle(QPainter &painter, int side)
{
    clearUpperVectorState();
    if ((side == 0 && !lowCutVisible) || (side == 1 && !highCutVisible) || (side != 0 && side != 1))
        return;
    const float freq = side == 0 ? params.hpfFreq : params.lpfFreq;
    const float x = freqToX(freq);
    const float y = plotY + float(dbMax) * yScale;
    // A cut frequency of zero or below has no place on a log axis, nor can
    // the handle be hit where it once was.
    if (!std::isfinite(x)) {
        cutHitRects[side] = QRectF();
        return;
    }
    const bool selected = effectiveSelection() == (side == 0 ? kLowCutIndex : kHighCutIndex);
    const int radius = selected ? int(11.0f * pulseScale) : 11;
    cutHitRects[side] = QRectF(x - 10.0f, y - 10.0f, 20.0f, 20.0f);
    markDrawn(selected ? QRectF(x - 40.0f, y - 40.0f, 80.0f, 60.0f) : QRectF(x - 20.0f, y - 20.0f, 40.0f, 40.0f));
    PatchScope patch(painter, patches, kMaxBands + side, x, y, side == 0 ? kLowCutIndex : kHighCutIndex,
                     radius, !selected);
    if (patch.reused())
        return;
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
        painter.drawText(QRectF(x - 25.0f, y - 20.0f - 8.0f, 50.0f, 16.0f), Qt::AlignCenter,
                         QString::number(truncToInt(freq)) + QStringLiteral("Hz"));
    }
}

void Chartview::drawBypassText(QPainter &painter)
{
    clearUpperVectorState();
    QFont font(kFontFamily);
    font.setBold(true);
    const int px = int(18.0f * yScale);
    if (px > 0)
        font.setPixelSize(px);
    painter.setFont(font);
    painter.setPen(gridColor);
    // The words may be wider than the plot on a small chart.
    markDrawn(QRectF(0.0, 0.0, double(widgetWidth), double(widgetHeight)));
    painter.drawText(QRectF(plotX, plotY, plotWidth, plotHeight), Qt::AlignCenter, QStringLiteral("EQ BYPASS"));
}

void Chartview::markDrawn(const QRectF &r)
{
    if (!(r.width() >= 0.0) || !(r.height() >= 0.0) || !std::isfinite(r.left()) || !std::isfinite(r.top())
        || !std::isfinite(r.right()) || !std::isfinite(r.bottom())) {
        viewDrawn.append(QRect(0, 0, int(widgetWidth), int(widgetHeight)));
        return;
    }
    // Pens and antialiasing reach a little beyond the geometry.
    const QRectF grown = r.adjusted(-4.0, -4.0, 4.0, 4.0)
                             .intersected(QRectF(0.0, 0.0, double(widgetWidth), double(widgetHeight)));
    if (!grown.isEmpty())
        viewDrawn.append(grown.toAlignedRect());
}

void Chartview::markDrawnAlong(const QPointF *points, int count, bool toZeroDb)
{
    // Stretches share their end points, so the segment between two of them is
    // inside both.
    constexpr int kStretch = 16;
    for (int first = 0; first < count - 1 || (first == 0 && count == 1); first += kStretch) {
        const int last = std::min(first + kStretch, count - 1);
        qreal left = points[first].x(), right = left, top = points[first].y(), bottom = top;
        for (int i = first; i <= last; ++i) {
            left = std::min(left, points[i].x());
            right = std::max(right, points[i].x());
            top = std::min(top, points[i].y());
            bottom = std::max(bottom, points[i].y());
        }
        if (toZeroDb) {
            top = std::min(top, qreal(zeroDbY));
            bottom = std::max(bottom, qreal(zeroDbY));
        }
        markDrawn(QRectF(QPointF(left, top), QPointF(right, bottom)));
    }
}

void Chartview::redrawAll()
{
    if (!drawEnabled || gridLayer.isNull())
        return;
    copyLayer(viewLayer, gridLayer);
    viewOverFills = false;
    viewDrawn.clear();
    setCutQs(params.hpfType, 0);
    setCutQs(params.lpfType, 1);
    viewSelection = effectiveSelection();
    if (params.bandCount == -1 || !plotUsable()) {
        update();
        return;
    }
    QPainter painter(&viewLayer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    clearUpperVectorState();
    for (int b = 0; b < params.bandCount; ++b) {
        calcBandCurve(b);
        drawBandFill(painter);
    }
    calcCurve();
    drawCurve(painter);
    for (int b = 0; b < params.bandCount; ++b)
        drawBandHandle(painter, b);
    drawCutHandle(painter, 0);
    drawCutHandle(painter, 1);
    if (!eqEnabled)
        drawBypassText(painter);
    painter.end();
    update();
}

void Chartview::rebuildFills()
{
    if (gridLayer.isNull())
        return;
    copyLayer(fillsLayer, gridLayer);
    viewOverFills = false;
    viewDrawn.clear();
    const int sel = effectiveSelection();
    fillsSelection = sel;
    fillsBandCount = params.bandCount;
    for (int b = 0; b < clampInt(params.bandCount, 0, kMaxBands); ++b)
        fillsKeys[b] = ChartCache::keyOf(params, b);
    if (params.bandCount <= 0 || !plotUsable())
        return;
    QPainter painter(&fillsLayer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int b = 0; b < params.bandCount; ++b) {
        if (b == sel)
            continue;
        calcBandCurve(b);
        drawBandFill(painter);
    }
}

bool Chartview::fillsCurrent() const
{
    if (fillsLayer.isNull() || fillsLayer.size() != gridLayer.size())
        return false;
    const int sel = effectiveSelection();
    if (fillsSelection != sel || fillsBandCount != params.bandCount)
        return false;
    for (int b = 0; b < clampInt(params.bandCount, 0, kMaxBands); ++b) {
        if (b != sel && !(fillsKeys[b] == ChartCache::keyOf(params, b)))
            return false;
    }
    return true;
}

void Chartview::ensureFills()
{
    // A layer of another size, built around another selection (the selection
    // is shared by all charts) or before an unselected band changed would
    // show the wrong fills.
    if (!fillsCurrent())
        rebuildFills();
}

void Chartview::redrawSelection()
{
    if (!drawEnabled || gridLayer.isNull())
        return;
    ensureFills();
    // Drawn over the same fills as last time, the picture can change only
    // where either redraw painted; only that part needs repainting.
    const bool overSameFills = viewOverFills && viewLayer.size() == fillsLayer.size()
                               && viewLayer.format() == fillsLayer.format() && viewLayer.isDetached();
    QRect changed;
    if (overSameFills) {
        for (const QRect &r : viewDrawn) {
            restoreRect(viewLayer, fillsLayer, r);
            changed |= r;
        }
    } else {
        copyLayer(viewLayer, fillsLayer);
    }
    viewOverFills = true;
    viewDrawn.clear();
    const auto scheduleRepaint = [&] {
        if (overSameFills) {
            for (const QRect &r : qAsConst(viewDrawn))
                changed |= r;
            update(changed);
        } else {
            update();
        }
    };
    const int sel = effectiveSelection();
    viewSelection = sel;
    if (params.bandCount == -1 || !plotUsable()) {
        scheduleRepaint();
        return;
    }
    QPainter painter(&viewLayer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    clearUpperVectorState();
    const bool bandSelected = sel >= 0 && sel < kLowCutIndex;
    if (bandSelected) {
        calcBandCurve(sel);
        drawBandFill(painter);
    }
    calcCurve();
    drawCurve(painter);
    for (int b = 0; b < params.bandCount; ++b) {
        if (b != sel)
            drawBandHandle(painter, b);
    }
    if (sel == kLowCutIndex) {
        drawCutHandle(painter, 1);
        drawCutHandle(painter, 0);
    } else {
        drawCutHandle(painter, 0);
        drawCutHandle(painter, 1);
    }
    if (bandSelected)
        drawBandHandle(painter, sel);
    if (!eqEnabled)
        drawBypassText(painter);
    painter.end();
    scheduleRepaint();
}

void Chartview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, viewLayer);
}

void Chartview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    widgetWidth = float(width());
    widgetHeight = float(height());
    calcLayout();
    redrawAll();
    emit sizeChange();
}

// --------------------------------------------------------------- animation

void Chartview::timerPaintIcon()
{
}

void Chartview::updateRadius(QVariant)
{
    const int sel = effectiveSelection();
    if (sel != -1)
        pulseTimer->start(300);
    else if (pulseTimer->isActive())
        pulseTimer->stop();
    // With nothing selected the picture only needs renewing if it still
    // shows a selection.
    if (sel != -1 || viewSelection != -1)
        redrawAll();
}

void Chartview::ontimeout()
{
    if (effectiveSelection() == -1) {
        // The selection went elsewhere: stop pulsing, show it once.
        pulseTimer->stop();
        if (viewSelection != -1)
            redrawAll();
        return;
    }
    pulseScale = pulseScale < 1.2f ? 1.3f : 1.0f;
    redrawAll();
}

// ------------------------------------------------------------------- mouse

void Chartview::uniteRect(const QRectF &square)
{
    if (hitUnion.width() <= 0.0 || hitUnion.height() <= 0.0) {
        hitUnion = square;
        return;
    }
    // Exactly one edge moves: the first one the square lies beyond.
    if (square.left() < hitUnion.left())
        hitUnion.setLeft(square.left());
    else if (square.top() < hitUnion.top())
        hitUnion.setTop(square.top());
    else if (square.right() > hitUnion.right())
        hitUnion.setRight(square.right());
    else if (square.bottom() > hitUnion.bottom())
        hitUnion.setBottom(square.bottom());
}

int Chartview::hitTest(const QPoint &p)
{
    hitList.clear();
    hitUnion = QRectF();
    const int n = clampInt(params.bandCount, 0, kMaxBands);
    if (bandHandlesVisible) {
        for (int i = 0; i < n; ++i) {
            if (bandHitRects[i].contains(p)) {
                hitList.append(i);
                uniteRect(bandHitRects[i]);
            }
        }
    }
    if (cutsSelectable) {
        if (cutHitRects[0].contains(p)) {
            hitList.append(kLowCutIndex);
            uniteRect(cutHitRects[0]);
        }
        if (cutHitRects[1].contains(p)) {
            hitList.append(kHighCutIndex);
            uniteRect(cutHitRects[1]);
        }
    }
    if (hitList.isEmpty())
        return -1;
    return hitList.takeLast();
}

void Chartview::mousePressEvent(QMouseEvent *event)
{
    mouseDown = true;
    const QPoint p = event->localPos().toPoint();
    pressPos = p;
    restartAnimation();

    int sel;
    if (!hitList.isEmpty() && hitUnion.contains(p))
        sel = hitList.takeLast();
    else
        sel = hitTest(p);
    // A remembered band the curve no longer holds is no selection.
    if (sel >= 0 && sel < kLowCutIndex && sel >= params.bandCount)
        sel = -1;
    selIndex = sel;
    rebuildFills();

    emit selectChang(selIndex);

    if (effectiveSelection() == -1) {
        redrawAll();
        dragArmed = false;
        setFocus();
    } else {
        if (isBandSelected())
            qAtPress = params.q[selIndex];
        dragArmed = true;
        redrawSelection();
    }
}

void Chartview::mouseReleaseEvent(QMouseEvent *)
{
    mouseDown = false;
}

bool Chartview::dragCutTo(int side, int x)
{
    const float old = side == 0 ? params.hpfFreq : params.lpfFreq;
    if (float(x) <= plotX) {
        if (old == 20.0f)
            return false;
        setCutFreq(side, 20);
    } else if (float(x) >= plotX + plotWidth) {
        if (old == 20000.0f)
            return false;
        setCutFreq(side, 20000);
    } else {
        const int hz = truncToInt(xToFreq(float(x)));
        if (altCutRangeEnabled)
            setCutFreqAlt(side, hz);
        else
            setCutFreq(side, hz);
    }
    const float now = side == 0 ? params.hpfFreq : params.lpfFreq;
    if (now == float(truncToInt(old)))
        return false;
    redrawSelection();
    return true;
}

void Chartview::leftDragBand(int band, int x, int y)
{
    int hz;
    if (float(x) <= plotX)
        hz = 20;
    else if (float(x) >= plotX + plotWidth)
        hz = 20000;
    else
        hz = truncToInt(xToFreq(float(x)));
    setBandFreq(band, hz);
    float gain = 18.0f - (float(y) - plotY) / yScale;
    if (gain < -18.0f)
        gain = -18.0f;
    if (gain > 18.0f)
        gain = 18.0f;
    params.gain[band] = gain;
}

void Chartview::mouseMoveEvent(QMouseEvent *event)
{
    const int sel = effectiveSelection();
    if (!mouseDown || !dragArmed || sel == -1 || !plotUsable())
        return;
    const Qt::MouseButtons buttons = event->buttons();
    const bool left = buttons == Qt::LeftButton;
    const bool right = buttons == Qt::RightButton;
    if (!left && !right)
        return;
    const QPoint p = event->localPos().toPoint();
    const int x = p.x();
    const int y = p.y();
    const bool band = sel < kLowCutIndex;
    const int side = sel == kLowCutIndex ? 0 : 1;

    GEQ_Param report;
    if (left && band) {
        leftDragBand(sel, x, y);
        redrawSelection();
        report.gain = params.gain[sel];
        report.q = params.q[sel];
        report.freq = reportHz(params.freq[sel]);
        report.index = int16_t(sel);
    } else if (left) {
        if (!dragCutTo(side, x))
            return;
        report.freq = reportHz(side == 0 ? params.hpfFreq : params.lpfFreq);
        report.index = int16_t(sel);
    } else if (band) {
        const int dx = x - pressPos.x();
        if (std::abs(dx) > 1) {
            float q = qAtPress + float(dx) / 10.0f;
            if (q < 0.4f)
                q = 0.4f;
            if (q > 20.0f)
                q = 20.0f;
            params.q[sel] = q;
        }
        redrawSelection();
        report.gain = params.gain[sel];
        report.q = params.q[sel];
        report.freq = reportHz(params.freq[sel]);
        report.index = int16_t(sel);
    } else {
        // Q belongs to bands; a cut handle stays where it is and says so.
        report.freq = reportHz(side == 0 ? params.hpfFreq : params.lpfFreq);
        report.index = int16_t(sel);
    }
    emit valueChange(report);
}
