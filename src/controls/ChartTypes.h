#pragma once
// Values exchanged between a channel page and its equaliser chart.

#include <QMetaType>
#include <cstdint>

// One drag step reported by the chart. For the cut handles (index 100 and 200)
// only freq and index carry meaning.
struct GEQ_Param
{
    float gain = 0.0f;
    float q = 0.0f;
    int16_t freq = 0;
    int16_t index = 0; // band 0..30, 100 high-pass handle, 200 low-pass handle
};

// The curve a chart draws and a page keeps; handed whole, by value.
struct EqCurveParams
{
    float freq[31] = {};
    float gain[31] = {};
    float q[31] = {};
    int32_t type[31] = {};
    float hpfFreq = 0.0f;
    float lpfFreq = 0.0f;
    int32_t hpfType = 0;
    int32_t lpfType = 0;
    int32_t bandCount = 0;
    int32_t reserved = 0;
};

Q_DECLARE_METATYPE(GEQ_Param)
