/*
 * Shows an equaliser curve with draggable handles and keeps its picture current. Setters and mouse
 * events change the curve model; many then request a redraw, either of everything or of the
 * selection over kept fills. Both ways draw into the layers, and paintEvent() copies the finished
 * view to the widget. While a RedrawHold exists, requests are only noted and are settled later.
 * The selected index is shared by all charts, so drawing and dragging go through
 * effectiveSelection(), which checks it against this chart's bands. Nothing is drawn before
 * calcLayout() has supplied a grid.
 */
#include "Chartview.h"

#include "ChartCpu.h"
#include "ChartMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kLowCutIndex = ChartPicker::kLowCutIndex;
constexpr int kHighCutIndex = ChartPicker::kHighCutIndex;

// GEQ_Param carries the frequency in 16 bits, so values beyond that range are clamped instead of
// wrapping: 40000 Hz is reported as 32767.
int16_t reportHz(float hz)
{
    const int v = ChartMath::truncToInt(hz);
    return int16_t(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

} // namespace

// Static, so a press in one chart also changes what the others find at their next redraw or timer
// step.
int Chartview::selIndex = -1;

Chartview::Chartview(QWidget *parent)
    : QWidget(parent)
    , pulse(this)
{
    resize(670, 210);
    // The steps of the short animation reach updateRadius(), which starts the pulse; the timeouts
    // of the pulse then alternate the handle size.
    connect(pulse.animation(), &QVariantAnimation::valueChanged, this, &Chartview::updateRadius);
    connect(pulse.timer(), &QTimer::timeout, this, &Chartview::ontimeout);
}

Chartview::~Chartview() = default;

Chartview::RedrawHold::RedrawHold(Chartview *chart) : chart(chart)
{
    // Counted so that holds can nest: with two alive, the first release draws nothing and the
    // second settles the request.
    ++chart->redrawHolds;
}

Chartview::RedrawHold::~RedrawHold()
{
    if (chart && --chart->redrawHolds == 0)
        chart->settleRedraw();
}

void Chartview::settleRedraw()
{
    // Taken and reset before drawing, so a further call finds nothing left to do. The redraw uses
    // the selection noted with the request, not the one current now.
    const HeldRedraw held = heldRedraw;
    heldRedraw = HeldRedraw::None;
    if (held == HeldRedraw::All)
        drawAll(heldSelection);
    else if (held == HeldRedraw::Selection)
        drawSelection(heldSelection);
}

// ---------------------------------------------------------------- selection

int Chartview::effectiveSelection() const
{
    // The shared index may name a band this chart lacks. With 10 bands, index 12 counts as no
    // selection here, whereas 100 and 200 count in every chart.
    if (selIndex == kLowCutIndex || selIndex == kHighCutIndex)
        return selIndex;
    if (selIndex >= 0 && selIndex < curve.bandCount())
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

// The index is stored unchecked; effectiveSelection() later treats one that this chart lacks as no
// selection.
void Chartview::selectBand(int index)
{
    if (index == selIndex)
        return;
    selIndex = index;
    pulse.restartAnimation();
    // The selection redraw renews the fills when they were built around
    // another selection.
    redrawForSelection();
}

void Chartview::redrawForSelection()
{
    // The full redraw also brings the section values in line with the cut types, which the
    // selection redraw does not do.
    if (effectiveSelection() == -1)
        redrawAll();
    else
        redrawSelection();
}

void Chartview::setSelectedFreq(float hz)
{
    // A cut handle has no band entry. Past this check selIndex is within the band count and can
    // serve as an array index.
    if (!isBandSelected())
        return;
    curve.setBandFreq(selIndex, ChartMath::truncToInt(hz));
    redrawSelection();
}

void Chartview::setSelectedGain(float dB)
{
    if (!isBandSelected())
        return;
    curve.setBandGain(selIndex, dB);
    redrawSelection();
}

void Chartview::setSelectedQ(float q)
{
    if (!isBandSelected())
        return;
    curve.setBandQ(selIndex, q);
    redrawSelection();
}

void Chartview::setBandType(int band, int type)
{
    if (band < 0 || band >= curve.bandCount())
        return;
    curve.setBandType(band, type);
    redrawForSelection();
}

int Chartview::bandType(int band) const
{
    if (band < 0 || band >= curve.bandCount())
        return -1;
    return curve.values().type[band];
}

void Chartview::moveCut(int side, int hz)
{
    if (selIndex < kLowCutIndex || selIndex > kHighCutIndex)
        return;
    curve.setCutFreq(side, hz);
    redrawSelection();
}

void Chartview::setEqEnabled(bool enabled)
{
    eqEnabled = enabled;
    redrawForSelection();
}

void Chartview::setCutsSelectable(bool on)
{
    cutsSelectable = on;
}

// This and the next two setters request no redraw, so a caller can change several flags and have
// them shown by one later drawing.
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
    // Switching off leaves the last picture standing, because both redraw paths return early.
    // Switching on again also drops the selection, and does so for all charts.
    drawEnabled = on;
    if (!on)
        return;
    selIndex = -1;
    if (geometry.widgetWidth > 0 && geometry.widgetHeight > 0)
        redrawAll();
}

// ------------------------------------------------------------ curve model

void Chartview::setAllParams(EqCurveParams p)
{
    curve.setAll(p);
    redrawAll();
}

EqCurveParams Chartview::getParams() const
{
    return curve.values();
}

// Changes the model alone, unlike setSelectedFreq(). The new value becomes visible with the next
// redraw requested elsewhere.
void Chartview::setBandFreq(int index, int hz)
{
    curve.setBandFreq(index, hz);
}

void Chartview::setCutFreq(int side, int hz)
{
    curve.setCutFreq(side, hz);
}

void Chartview::setCutFreqAlt(int side, int hz)
{
    curve.setCutFreqWithin(side, hz, altLimits());
}

ChartCurve::CutLimits Chartview::altLimits() const
{
    ChartCurve::CutLimits within;
    within.hpfMin = altHpfMin;
    within.hpfMax = altHpfMax;
    within.lpfMin = altLpfMin;
    within.lpfMax = altLpfMax;
    return within;
}

void Chartview::setFreqRange(int min, int max)
{
    curve.setFreqRange(min, max);
}

void Chartview::setLowCutRange(int min, int max)
{
    curve.setLowCutRange(min, max);
}

void Chartview::setHighCutRange(int min, int max)
{
    curve.setHighCutRange(min, max);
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
    curve.setCutType(0, type);
    redrawForSelection();
}

void Chartview::setHighCutType(int type)
{
    curve.setCutType(1, type);
    redrawForSelection();
}

void Chartview::setCutQs(int type, int side)
{
    curve.setCutQs(type, side);
}

void Chartview::setLowCutQs(int type)
{
    curve.setCutQs(type, 0);
}

void Chartview::setHighCutQs(int type)
{
    curve.setCutQs(type, 1);
}

int Chartview::setCutPos(int side, int thousandths)
{
    if (side != 0 && side != 1)
        return 0;
    // The position is applied only while a cut handle is selected. Otherwise the call just returns
    // the present frequency of that side.
    if (selIndex == kLowCutIndex || selIndex == kHighCutIndex) {
        int hz;
        // The ends give exactly 20 and 20000 Hz without passing through the float conversion.
        // Between them the value is a share of the plot width, so 500 means the middle of the plot
        // and not the middle frequency.
        if (thousandths <= 0)
            hz = 20;
        else if (thousandths >= 1000)
            hz = 20000;
        else
            hz = ChartMath::truncToInt(
                xToFreq(geometry.plotX + float(thousandths) / 1000.0f * geometry.plotWidth));
        curve.setCutFreq(side, hz);
        redrawSelection();
    }
    return ChartMath::truncToInt(curve.cutFreq(side));
}

int Chartview::cutPos(int side) const
{
    if (side != 0 && side != 1)
        return -1;
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones.
    if (!(geometry.plotWidth > 0.0f))
        return -1;
    const float pos = (freqToX(curve.cutFreq(side)) - geometry.plotX) / geometry.plotWidth * 1000.0f;
    // A NaN has no integer value, so it is reported as -1 like a missing plot.
    return std::isnan(pos) ? -1 : ChartMath::truncToInt(pos);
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
    return geometry.freqToX(hz);
}

float Chartview::xToFreq(float x) const
{
    return geometry.xToFreq(x);
}

QPointF Chartview::pointAt(float hz, float dB) const
{
    return geometry.pointAt(hz, dB);
}

float Chartview::plotLeft() const
{
    return geometry.plotX;
}

float Chartview::plotRight() const
{
    return geometry.plotRight();
}

void Chartview::calcLayout()
{
    // The order matters: the grid is drawn from the new layout, and the signal comes last so that
    // its receivers read the finished geometry.
    geometry.layout();
    layers.setGrid(painter.drawGrid(geometry), QSizeF(double(geometry.widgetWidth), double(geometry.widgetHeight)));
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
    return curve.cutResponseDb(f);
}

float Chartview::bandGridFreq(int i)
{
    return ChartMath::bandGridFreq(i);
}

float Chartview::curveGridFreq(int i)
{
    return ChartMath::curveGridFreq(i);
}

// The points land in responses.bandPoints() and replace those of the previous band, so each band
// must be drawn before the next is calculated.
void Chartview::calcBandCurve(int band)
{
    responses.calcBandCurve(geometry, curve.values(), band);
}

void Chartview::calcBandCurveChecked(int band)
{
    if (band >= 0 && band < curve.bandCount())
        calcBandCurve(band);
}

void Chartview::calcCurve()
{
    responses.calcCurve(geometry, curve);
}

// ----------------------------------------------------------------- drawing

void Chartview::drawBandHandle(QPainter &p, const ChartScene &scene, int band)
{
    // Hidden handles leave their last hit squares as they are.
    if (!bandHandlesVisible || band < 0 || band >= ChartCurve::kMaxBands)
        return;
    // The square the painter returns is what later presses are tested against, which ties picking
    // to the picture as last drawn.
    picker.setBandSquare(band, painter.drawBandHandle(p, scene, band, layers));
}

void Chartview::drawCutHandle(QPainter &p, const ChartScene &scene, int side)
{
    if ((side == 0 && !lowCutVisible) || (side == 1 && !highCutVisible) || (side != 0 && side != 1))
        return;
    picker.setCutSquare(side, painter.drawCutHandle(p, scene, side, layers));
}

void Chartview::redrawAll()
{
    if (!drawEnabled || !layers.hasGrid())
        return;
    // The section values follow the cut types now, held or not: a selection
    // redraw after this one draws with them.
    curve.applyCutTypes();
    if (redrawHolds > 0) {
        // Only one request is remembered. A later one replaces both its kind and its selection.
        heldRedraw = HeldRedraw::All;
        heldSelection = effectiveSelection();
        return;
    }
    drawAll(effectiveSelection());
}

void Chartview::drawAll(int sel)
{
    QImage &view = layers.startView(sel);
    const int bandCount = curve.bandCount();
    // The view has already been started for this selection, so a repaint is due even when there is
    // no curve to put on it.
    if (bandCount == -1 || !geometry.usable()) {
        update();
        return;
    }
    const ChartScene scene{geometry, curve.values(), sel, pulse.scale()};
    QPainter p(&view);
    p.setRenderHint(QPainter::Antialiasing, true);
    clearUpperVectorState();
    // The order of drawing decides what covers what: all fills, then the summed curve, then the
    // handles. Handles therefore get a loop of their own, or the fill of band 1 would cover the
    // handle of band 0.
    for (int b = 0; b < bandCount; ++b) {
        calcBandCurve(b);
        painter.drawBandFill(p, geometry, responses.bandPoints(), layers);
    }
    calcCurve();
    painter.drawCurve(p, geometry, responses.curvePoints(), layers);
    for (int b = 0; b < bandCount; ++b)
        drawBandHandle(p, scene, b);
    drawCutHandle(p, scene, 0);
    drawCutHandle(p, scene, 1);
    if (!eqEnabled)
        painter.drawBypassText(p, geometry, layers);
    p.end();
    update();
}

void Chartview::rebuildFills(int sel)
{
    if (!layers.hasGrid())
        return;
    QImage &fills = layers.startFills(sel, curve.values(), curve.bandsInUse());
    const int bandCount = curve.bandCount();
    if (bandCount <= 0 || !geometry.usable())
        return;
    QPainter p(&fills);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int b = 0; b < bandCount; ++b) {
        // drawSelection() adds the fill of the selected band itself, so having it here too would
        // paint it twice. With a cut handle or nothing selected no band matches, and all fills go
        // into the layer.
        if (b == sel)
            continue;
        calcBandCurve(b);
        painter.drawBandFill(p, geometry, responses.bandPoints(), layers);
    }
}

void Chartview::redrawSelection()
{
    if (!drawEnabled || !layers.hasGrid())
        return;
    if (redrawHolds > 0) {
        heldRedraw = HeldRedraw::Selection;
        heldSelection = effectiveSelection();
        return;
    }
    drawSelection(effectiveSelection());
}

void Chartview::drawSelection(int sel)
{
    // A layer of another size, built around another selection (the selection
    // is shared by all charts) or before an unselected band changed would
    // show the wrong fills.
    if (!layers.fillsCurrent(sel, curve.values(), curve.bandsInUse()))
        rebuildFills(sel);
    QImage &view = layers.startViewOverFills(sel);
    // Shared by both exits below. The layers are asked when it is called, not where it is defined.
    const auto scheduleRepaint = [this] {
        if (layers.viewIsPartial())
            update(layers.changedArea());
        else
            update();
    };
    const int bandCount = curve.bandCount();
    if (bandCount == -1 || !geometry.usable()) {
        scheduleRepaint();
        return;
    }
    const ChartScene scene{geometry, curve.values(), sel, pulse.scale()};
    QPainter p(&view);
    p.setRenderHint(QPainter::Antialiasing, true);
    clearUpperVectorState();
    const bool bandSelected = sel >= 0 && sel < kLowCutIndex;
    if (bandSelected) {
        calcBandCurve(sel);
        painter.drawBandFill(p, geometry, responses.bandPoints(), layers);
    }
    calcCurve();
    painter.drawCurve(p, geometry, responses.curvePoints(), layers);
    for (int b = 0; b < bandCount; ++b) {
        if (b != sel)
            drawBandHandle(p, scene, b);
    }
    // The selected handle goes on top, so the low cut is drawn last when it is selected. In the
    // other cases the high cut comes last, which already suits a selection of 200.
    if (sel == kLowCutIndex) {
        drawCutHandle(p, scene, 1);
        drawCutHandle(p, scene, 0);
    } else {
        drawCutHandle(p, scene, 0);
        drawCutHandle(p, scene, 1);
    }
    // The selected band was skipped in the loop above and is drawn now, over the other bands and
    // both cut handles.
    if (bandSelected)
        drawBandHandle(p, scene, sel);
    if (!eqEnabled)
        painter.drawBypassText(p, geometry, layers);
    p.end();
    scheduleRepaint();
}

void Chartview::paintEvent(QPaintEvent *)
{
    // A repaint can arrive while a hold is in force, for example when a connected slot runs an
    // event loop. Settling the request first keeps an outdated picture off the screen.
    settleRedraw();
    QPainter p(this);
    p.drawImage(0, 0, layers.view());
}

void Chartview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each step needs the one before: the size feeds the layout, the layout yields the grid, and
    // redrawAll() does nothing without a grid.
    geometry.setWidgetSize(float(width()), float(height()));
    calcLayout();
    redrawAll();
    emit sizeChange();
}

// --------------------------------------------------------------- animation

void Chartview::timerPaintIcon()
{
}

// The animated value itself is not used; each step merely serves as an occasion to redraw.
void Chartview::updateRadius(QVariant)
{
    settleRedraw();
    const int sel = effectiveSelection();
    // Every step starts the 300 ms period over, so the first toggle comes a full period after the
    // last step and not during the animation.
    pulse.keepPulsing(sel != -1);
    // With nothing selected the picture only needs renewing if it still
    // shows a selection.
    if (sel != -1 || layers.viewSelection() != -1)
        redrawAll();
}

void Chartview::ontimeout()
{
    settleRedraw();
    if (effectiveSelection() == -1) {
        // The selection went elsewhere: stop pulsing, show it once.
        pulse.keepPulsing(false);
        if (layers.viewSelection() != -1)
            redrawAll();
        return;
    }
    pulse.toggle();
    redrawAll();
}

// ------------------------------------------------------------------- mouse

void Chartview::mousePressEvent(QMouseEvent *event)
{
    // The hit squares are those of the picture as drawn.
    settleRedraw();
    const QPoint p = event->localPos().toPoint();
    drag.press(p);
    pulse.restartAnimation();
    selIndex = picker.pick(p, curve.bandCount(), bandHandlesVisible, cutsSelectable);

    // Connected slots may change the curve or the selection before this returns, so the code below
    // evaluates the selection anew instead of relying on the picked value.
    emit selectChang(selIndex);

    if (effectiveSelection() == -1) {
        redrawAll();
        // A press that selects nothing must not begin a drag.
        drag.disarm();
        setFocus();
    } else {
        // armBand() receives the Q the band has at the press; a cut handle has none to pass on.
        if (isBandSelected())
            drag.armBand(curve.values().q[selIndex]);
        else
            drag.armCut();
        redrawSelection();
    }
}

void Chartview::mouseReleaseEvent(QMouseEvent *)
{
    drag.release();
}

bool Chartview::dragCutTo(int side, int x)
{
    const ChartCurve::CutLimits alt = altLimits();
    // A false result means no redraw, and mouseMoveEvent() then sends no report either.
    if (!ChartDrag::moveCut(curve, geometry, side, x, altCutRangeEnabled ? &alt : nullptr))
        return false;
    redrawSelection();
    return true;
}

// The arrays are read without a check, so band must be a valid index; mouseMoveEvent() passes one
// that effectiveSelection() has confirmed.
GEQ_Param Chartview::bandReport(int band) const
{
    GEQ_Param report;
    report.gain = curve.values().gain[band];
    report.q = curve.values().q[band];
    report.freq = reportHz(curve.values().freq[band]);
    report.index = int16_t(band);
    return report;
}

GEQ_Param Chartview::cutReport(int side) const
{
    GEQ_Param report;
    // Gain and Q keep their zero defaults, as they carry no meaning for a cut.
    report.freq = reportHz(curve.cutFreq(side));
    report.index = int16_t(side == 0 ? kLowCutIndex : kHighCutIndex);
    return report;
}

void Chartview::mouseMoveEvent(QMouseEvent *event)
{
    const int sel = effectiveSelection();
    if (!drag.dragging() || sel == -1 || !geometry.usable())
        return;
    const Qt::MouseButtons buttons = event->buttons();
    // Compared for equality, not tested as a bit: with both buttons down neither flag is set and
    // the move is ignored.
    const bool left = buttons == Qt::LeftButton;
    const bool right = buttons == Qt::RightButton;
    if (!left && !right)
        return;
    const QPoint p = event->localPos().toPoint();
    // -1 was ruled out above, so an index below 100 is a band. Of the two left, 100 maps to side 0
    // and 200 to side 1.
    const bool band = sel < kLowCutIndex;
    const int side = sel == kLowCutIndex ? 0 : 1;

    // The page stores and reports the step before the chart draws it.
    const RedrawHold hold(this);
    if (left && band) {
        ChartDrag::moveBand(curve, geometry, sel, p.x(), p.y());
        // Under the hold this only notes the request. The drawing follows when the hold goes out
        // of scope, after the signal, unless a repaint settles it sooner.
        redrawSelection();
        emit valueChange(bandReport(sel));
    } else if (left) {
        if (dragCutTo(side, p.x()))
            emit valueChange(cutReport(side));
    } else if (band) {
        // Only the horizontal position counts for Q, so moving straight up or down passes the same
        // x again.
        drag.adjustQ(curve, sel, p.x());
        redrawSelection();
        emit valueChange(bandReport(sel));
    } else {
        // Q belongs to bands; a cut handle stays where it is and says so.
        emit valueChange(cutReport(side));
    }
}
