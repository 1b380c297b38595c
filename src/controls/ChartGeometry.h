#pragma once
// Plot geometry of the equaliser chart: where the 20 Hz..20 kHz by
// -18..+18 dB plot lies in a widget of a given size, and the mappings between
// frequency and gain and pixels, in single precision.

#include <QPointF>

class ChartGeometry
{
public:
    // Before the first resize the widget has no size and the plot is empty.
    void setWidgetSize(float width, float height)
    {
        widgetWidth = width;
        widgetHeight = height;
    }
    // The plot within the widget's size.
    void layout();

    float widgetWidth = -1.0f, widgetHeight = -1.0f;
    float plotX = 0.0f, plotY = 0.0f, plotWidth = 0.0f, plotHeight = 0.0f;
    int plotRightX = 0;
    // The -18 dB line, where the grid's 3 dB steps end.
    int plotBottomY = 0;
    float yScale = 0.0f, xScale = 0.0f;
    float zeroDbY = 0.0f;
    // Offset of the next 3 dB grid line below the top: the steps add up in
    // single precision, so the lines and plotBottomY agree to the pixel.
    float nextDbLineOffset(float offset) const { return offset + 3.0f * yScale; }

    static constexpr int dbMax = 18, dbMin = -18;
    static constexpr float marginLeft = 20.0f, marginRight = 10.0f, marginBottom = 15.0f, marginTop = 10.0f;

    bool usable() const { return plotWidth > 0.0f && plotHeight > 0.0f; }
    float plotRight() const { return plotX + plotWidth; }

    float freqToX(float hz) const;
    // The drag mapping, with its own rounded constants.
    float xToFreq(float x) const;
    float dbToY(float dB) const { return plotY + (18.0f - dB) * yScale; }
    float yToDb(float y) const { return 18.0f - (y - plotY) / yScale; }
    QPointF pointAt(float hz, float dB) const { return QPointF(freqToX(hz), dbToY(dB)); }
};
