#pragma once
// Equaliser response chart of a channel page: draws the page's curve on a
// 20 Hz..20 kHz by -18..+18 dB plot and lets the user drag its handles.
// It only displays; the page stores and reports every change.
//
// The widget holds its parts: the plot geometry, the curve with its limits,
// the kept responses, the image layers, the look of each element, the
// picking and drag rules and the selection animation.

#include "ChartCurve.h"
#include "ChartDrag.h"
#include "ChartGeometry.h"
#include "ChartLayers.h"
#include "ChartPainter.h"
#include "ChartPicker.h"
#include "ChartPulse.h"
#include "ChartResponses.h"
#include "ChartTypes.h"

#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QPainter;

class Chartview : public QWidget
{
    Q_OBJECT

public:
    explicit Chartview(QWidget *parent = nullptr);
    ~Chartview() override;

    // While one lives, the chart's redraws wait: what was asked for last is
    // drawn once, when the last hold ends, or at once when a paint, a press
    // or an animation step needs the picture. A page's refresh or edit asks
    // for several redraws in a row, each of which starts the picture over,
    // and an edit's report need not wait for the drawing.
    class RedrawHold
    {
    public:
        explicit RedrawHold(Chartview *chart);
        ~RedrawHold();
        RedrawHold(const RedrawHold &) = delete;
        RedrawHold &operator=(const RedrawHold &) = delete;

    private:
        QPointer<Chartview> chart;
    };

    // Curve and page operations.
    void setAllParams(EqCurveParams p);
    EqCurveParams getParams() const;
    void selectBand(int index);
    int selectedIndex() const;
    void setSelectedFreq(float hz);
    void setSelectedGain(float dB);
    void setSelectedQ(float q);
    void setBandType(int band, int type);
    int bandType(int band) const;
    void moveCut(int side, int hz);
    void setEqEnabled(bool enabled);
    bool isEqEnabled() const { return eqEnabled; }
    void setCutsSelectable(bool on);
    void setLowCutVisible(bool on);
    void setHighCutVisible(bool on);
    void setBandHandlesVisible(bool on);
    void setDrawEnabled(bool on);

    // Limits and cut sections.
    void setBandFreq(int index, int hz);
    void setCutFreq(int side, int hz);
    void setCutFreqAlt(int side, int hz);
    void setFreqRange(int min, int max);
    void setLowCutRange(int min, int max);
    void setHighCutRange(int min, int max);
    void setAltCutRange(int hpfMin, int hpfMax, int lpfMin, int lpfMax);
    void setUseAltCutRange(bool on);
    bool usesAltCutRange() const { return altCutRangeEnabled; }
    // In the order setAltCutRange takes them.
    QVector<int> altCutRange() const { return {altHpfMin, altHpfMax, altLpfMin, altLpfMax}; }
    void setLowCutType(int type);
    void setHighCutType(int type);
    void setCutQs(int type, int side);
    void setLowCutQs(int type);
    void setHighCutQs(int type);
    int setCutPos(int side, int thousandths);
    int cutPos(int side) const;
    void moveCutToX(int side, int x);

    // Geometry and response math.
    float freqToX(float hz) const;
    float xToFreq(float x) const;
    QPointF pointAt(float hz, float dB) const;
    float plotLeft() const;
    float plotRight() const;
    void calcLayout();
    void calcBandCurve(int band);
    void calcBandCurveChecked(int band);
    void calcCurve();
    static float peakDb(float f, float fb, float Q, float A);
    static float lowShelfDb(float f, float fb, float Q, float A);
    static float highShelfDb(float f, float fb, float Q, float A);
    static float highPassDb(float f, float fc, float Q);
    static float lowPassDb(float f, float fc, float Q);
    float cutResponseDb(float f) const;
    static float bandGridFreq(int i);
    static float curveGridFreq(int i);

    // Drawing.
    void redrawAll();
    void redrawSelection();

signals:
    void valueChange(GEQ_Param value);
    void RangeChange();
    void selectChang(int index);
    void sizeChange();

public slots:
    void timerPaintIcon();
    void updateRadius(QVariant value);
    void ontimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The selection as this chart sees it: a band beyond its own curve is none.
    int effectiveSelection() const;
    bool isBandSelected() const;
    // After a value changed: in full while nothing is selected, else over the
    // fills.
    void redrawForSelection();
    void rebuildFills(int sel);
    // The drawing of redrawAll and redrawSelection, for the selection they
    // were asked with.
    void drawAll(int sel);
    void drawSelection(int sel);
    // Draws a held redraw now.
    void settleRedraw();
    // Draws what the scene asks and keeps the hit squares the drawing leaves.
    void drawBandHandle(QPainter &p, const ChartScene &scene, int band);
    void drawCutHandle(QPainter &p, const ChartScene &scene, int side);
    bool dragCutTo(int side, int x);
    GEQ_Param bandReport(int band) const;
    GEQ_Param cutReport(int side) const;

    ChartGeometry geometry;
    ChartCurve curve;
    ChartResponses responses;
    ChartLayers layers;
    ChartPainter painter;
    ChartPicker picker;
    ChartDrag drag;
    ChartPulse pulse;
    bool drawEnabled = true;
    bool cutsSelectable = false;
    bool bandHandlesVisible = true;
    bool lowCutVisible = true, highCutVisible = true;

    // One selection for every chart of the program.
    static int selIndex;

    enum class HeldRedraw { None, All, Selection };
    int redrawHolds = 0;
    HeldRedraw heldRedraw = HeldRedraw::None;
    int heldSelection = -1;

    bool eqEnabled = false;
    bool altCutRangeEnabled = false;
    int altHpfMin = 20, altHpfMax = 20000, altLpfMin = 20, altLpfMax = 20000;

    ChartCurve::CutLimits altLimits() const;
};
