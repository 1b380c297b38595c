#pragma once
// The curve an equaliser chart shows and the rules that bound it: band
// frequency limits, the limits of the two cut handles (ordinary and
// alternative), the ordering of the cuts and the cut sections of each side.

#include "ChartTypes.h"

class ChartCurve
{
public:
    ChartCurve();

    static constexpr int kMaxBands = 31;

    // Takes a whole curve: the band count held to the record's room, the
    // frequencies of the bands in use clamped to the band limits.
    void setAll(const EqCurveParams &p);
    const EqCurveParams &values() const { return params; }
    int bandCount() const { return params.bandCount; }
    // Number of bands that can be read: a count of -1 holds none.
    int bandsInUse() const;

    void setBandFreq(int index, int hz);
    void setBandGain(int band, float dB) { params.gain[band] = dB; }
    void setBandQ(int band, float q) { params.q[band] = q; }
    void setBandType(int band, int type) { params.type[band] = type; }

    // Limits of the two cut handles.
    struct CutLimits
    {
        int hpfMin = 20, hpfMax = 20000;
        int lpfMin = 20, lpfMax = 20000;
    };

    // Side 0 the high-pass (low-cut) handle, 1 the low-pass (high-cut) one.
    float cutFreq(int side) const { return side == 0 ? params.hpfFreq : params.lpfFreq; }
    // Within the ordinary limits, or within others; a cut that would cross
    // the other one stops on it, unless the other one lies outside this
    // handle's own limits.
    void setCutFreq(int side, int hz) { setCutFreqWithin(side, hz, limits); }
    void setCutFreqWithin(int side, int hz, const CutLimits &within);

    void setFreqRange(int min, int max);
    void setLowCutRange(int min, int max);
    void setHighCutRange(int min, int max);

    // Cut types: the type of a side and the Q values of its sections.
    void setCutType(int side, int type);
    void setCutQs(int type, int side);
    // The sections of both sides from the types the curve holds.
    void applyCutTypes();
    const float *sectionQs(int side) const { return side == 0 ? hpfSectionQ : lpfSectionQ; }
    float cutResponseDb(float f) const;

private:
    int bandFreqMin = 20, bandFreqMax = 20000;
    CutLimits limits;
    EqCurveParams params;
    float hpfSectionQ[4] = {0, 0, 0, 0};
    float lpfSectionQ[4] = {0, 0, 0, 0};
};
