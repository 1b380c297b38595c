#pragma once
// Equaliser response chart of a channel page: draws the page's curve on a
// 20 Hz..20 kHz by -18..+18 dB plot and lets the user drag its handles.
// It only displays; the page stores and reports every change.

#include "ChartCache.h"
#include "ChartPatches.h"
#include "ChartTypes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QVector>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QWidget>
#include <vector>

class QPainter;
class QTimer;
class QVariantAnimation;

class Chartview : public QWidget
{
    Q_OBJECT

public:
    explicit Chartview(QWidget *parent = nullptr);
    ~Chartview() override;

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

    void drawGrid();
    void drawBandFill(QPainter &painter);
    void drawCurve(QPainter &painter);
    void drawBandHandle(QPainter &painter, int band);
    void drawCutHandle(QPainter &painter, int side);
    void drawBypassText(QPainter &painter);
    void initColors();
    int hitTest(const QPoint &p);
    void uniteRect(const QRectF &square);

    // The selection as this chart sees it: a band beyond its own curve is none.
    int effectiveSelection() const;
    bool isBandSelected() const;
    bool plotUsable() const;
    void rebuildFills();
    void ensureFills();
    bool fillsCurrent() const;
    void restartAnimation();
    float bandDbAt(int band, float f, float A) const;
    void leftDragBand(int band, int x, int y);
    bool dragCutTo(int side, int x);

    QImage gridLayer, fillsLayer, viewLayer;
    int plotBottomY = 0;
    int plotRightX = 0;
    int bandFreqMax = 20000, bandFreqMin = 20;
    int lpfMin = 20, lpfMax = 20000;
    int hpfMax = 20000, hpfMin = 20;
    bool lowCutVisible = true, highCutVisible = true;
    float zeroDbY = 0.0f;
    float qAtPress = 0.0f;
    QColor bandColors[16];
    QPoint pressPos;
    QRectF bandHitRects[31];
    QRectF cutHitRects[2];
    QRectF hitUnion;
    bool dragArmed = false;
    bool mouseDown = false;
    bool eqEnabled = false;
    bool drawEnabled = true;
    bool cutsSelectable = false;
    bool bandHandlesVisible = true;
    QList<int> hitList;
    int dbMax = 18, dbMin = -18;
    float widgetHeight = -1.0f, widgetWidth = -1.0f;
    float plotX = 0.0f, plotY = 0.0f, plotWidth = 0.0f, plotHeight = 0.0f;
    int labelPointSize = 8;
    int dbLabelWidth = 20;
    float marginLeft = 20.0f, marginRight = 10.0f, marginBottom = 15.0f, marginTop = 10.0f;
    float yScale = 0.0f, xScale = 0.0f;
    float hpfSectionQ[4] = {0, 0, 0, 0};
    float lpfSectionQ[4] = {0, 0, 0, 0};
    float lastX = -1.0f, lastY = -1.0f;
    QVector<QPointF> curvePoints, bandPoints;
    std::vector<QPointF> polyBuffer;
    QVariantAnimation *animation = nullptr;
    float pulseScale = 1.0f;
    QTimer *pulseTimer = nullptr;
    int altHpfMin = 20, altHpfMax = 20000, altLpfMin = 20, altLpfMax = 20000;
    bool altCutRangeEnabled = false;
    EqCurveParams params;

    static int selIndex;

private:
    void setCutFreqWithin(int side, int hz, int hMin, int hMax, int lMin, int lMax);
    // Responses that depend only on the size or on one band's values, kept
    // so that a drag recomputes the dragged band alone.
    ChartCache cache;
    // What the view and the fills layer were last drawn for; lets the pulse
    // skip redraws that would repaint the same picture.
    int viewSelection = -2;
    int fillsSelection = -2;
    // The values of the bands painted into the fills layer.
    int fillsBandCount = -2;
    ChartCache::BandKey fillsKeys[31];
    // Drawings of the handles that are not selected, reused over unchanged pixels.
    ChartPatches patches;
    // Where the view may differ from the fills layer it was last drawn from;
    // a selection redraw restores only that part instead of the whole layer.
    void markDrawn(const QRectF &r);
    // Marks a line through the points a short stretch at a time, so that a
    // long curve claims its own neighbourhood rather than its bounding box;
    // toZeroDb widens every stretch to the 0 dB line (a band's fill).
    void markDrawnAlong(const QPointF *points, int count, bool toZeroDb);
    bool viewOverFills = false;
    QVector<QRect> viewDrawn;
    QFont gridFont, numberFont, valueFont;
};
