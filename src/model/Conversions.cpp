/*
 * Converts between what the user sees (dB, Q, hertz) and the integers the model stores or a slider
 * shows. The functions keep no state. Conversions to integers saturate instead of overflowing, but
 * do not limit a value to the device's range; that is the work of the clamp functions, which a
 * caller applies separately.
 */
#include "AllData.h"

#include <cmath>
#include <limits>

namespace {

// Typed decimals are not exact in single precision (-0.2 is -0.2000000030);
// a product that lands just beside a whole number means that number.
int snapOrTruncate(double exact)
{
    // Out-of-range input must not become undefined behaviour in the cast.
    if (std::isnan(exact))
        return 0;
    if (exact >= 2147483647.0)
        return 2147483647;
    if (exact <= -2147483648.0)
        return -2147483647 - 1;
    const double nearest = std::round(exact);
    if (std::fabs(exact - nearest) < 1e-3)
        return static_cast<int>(nearest);
    // Truncation goes toward zero: 25.5 gives 25 and -0.5 gives 0.
    return static_cast<int>(std::trunc(exact));
}

// Positions and hertz far outside the scale must not overflow on the way.
int saturated(qint64 value)
{
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value,
                              std::numeric_limits<int>::max()));
}

} // namespace

float AllData::sliderToDb(int position)
{
    return static_cast<float>(position - 90) / 5.0f;
}

// One step is 0.2 dB, so -18 dB gives 0, 0 dB gives 90 and 18 dB gives 180.
int AllData::dbToSlider(float dB)
{
    return snapOrTruncate(90.0 + 5.0 * static_cast<double>(dB));
}

int AllData::qToByte(float q)
{
    return snapOrTruncate(10.0 * static_cast<double>(q));
}

// Piecewise scale whose steps widen with frequency: 1, 2, 3, 4, then 10 Hz. The pieces meet at 150
// Hz (130), 500 (305), 1400 (605) and 4000 (1255); 20000 Hz gives 2855. Division drops the
// remainder, so 151 Hz also gives 130.
int AllData::hzToSlider(int hz)
{
    const qint64 f = hz;
    qint64 position;
    if (f <= 150)
        position = f - 20;
    else if (f <= 500)
        position = (f - 150) / 2 + 130;
    else if (f <= 1400)
        position = (f - 500) / 3 + 305;
    else if (f <= 4000)
        position = (f - 1400) / 4 + 605;
    else
        position = (f - 4000) / 10 + 1255;
    return saturated(position);
}

// Inverse of hzToSlider, with the same joints; change both together. Position 131 gives 152 Hz,
// 2855 gives 20000.
int AllData::sliderToHz(int position)
{
    const qint64 x = position;
    qint64 hz;
    if (x <= 130)
        hz = x + 20;
    else if (x <= 305)
        hz = 2 * x - 110;
    else if (x <= 605)
        hz = 3 * x - 415;
    else if (x <= 1255)
        hz = 4 * x - 1020;
    else
        hz = 10 * x - 8550;
    return saturated(hz);
}

float AllData::clampQ(float q)
{
    if (q <= 0.4f)
        return 0.4f;
    if (q >= 20.0f)
        return 20.0f;
    return q;
}

float AllData::byteToQ(float b)
{
    if (b <= 4.0f)
        return 0.4f;
    if (b >= 200.0f)
        return 20.0f;
    return b / 10.0f;
}

int AllData::clampHz(int hz)
{
    if (hz > 20000)
        return 20000;
    if (hz < 20)
        return 20;
    return hz;
}

float AllData::clampDb(float dB)
{
    if (dB <= -18.0f)
        return -18.0f;
    if (dB >= 18.0f)
        return 18.0f;
    return dB;
}

// Filters characters without checking their order: "-3.5 dB" becomes "-3.5", but the result can be
// empty or no valid number.
QString AllData::sanitizeNumber(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if ((u >= '0' && u <= '9') || u == '-' || u == '.')
            kept.append(ch);
    }
    return kept;
}
