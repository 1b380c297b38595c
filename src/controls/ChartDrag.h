#pragma once
// The drag rules of the chart: what a press arms, and what one mouse step
// does to the selected band or cut handle.

#include "ChartCurve.h"

#include <QPoint>

class ChartGeometry;

class ChartDrag
{
public:
    void press(const QPoint &p) { mouseDown = true; pressPos = p; }
    void release() { mouseDown = false; }
    // The press selected something to drag: a band, with the Q a right drag
    // starts from, or a cut handle.
    void armBand(float q) { qAtPress = q; dragArmed = true; }
    void armCut() { dragArmed = true; }
    void disarm() { dragArmed = false; }
    // Moves act only between a press that selected something and the release.
    bool dragging() const { return mouseDown && dragArmed; }

    // Left button on a band: frequency from x (snapped to 20 Hz and 20 kHz
    // at and beyond the plot's edges), gain from y within -18..+18 dB.
    static void moveBand(ChartCurve &curve, const ChartGeometry &g, int band, int x, int y);
    // Left button on a cut handle, inside the plot within the given limits
    // (none: the ordinary ones); false when the handle's frequency did not
    // change. The edge snaps always use the ordinary limits.
    static bool moveCut(ChartCurve &curve, const ChartGeometry &g, int side, int x,
                        const ChartCurve::CutLimits *within);
    // Right button on a band: ten pixels from the press change Q by 1, within
    // 0.4..20; a pixel either way leaves it alone.
    void adjustQ(ChartCurve &curve, int band, int x) const;

private:
    bool mouseDown = false;
    bool dragArmed = false;
    QPoint pressPos;
    float qAtPress = 0.0f;
};
