#include "AllData.h"

#include <cmath>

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
    return static_cast<int>(std::trunc(exact));
}

} // namespace

float AllData::sliderToDb(int position)
{
    return static_cast<float>(position - 90) / 5.0f;
}

int AllData::dbToSlider(float dB)
{
    return snapOrTruncate(90.0 + 5.0 * static_cast<double>(dB));
}

int AllData::qToByte(float q)
{
    return snapOrTruncate(10.0 * static_cast<double>(q));
}

int AllData::hzToSlider(int f)
{
    if (f <= 150)
        return f - 20;
    if (f <= 500)
        return (f - 150) / 2 + 130;
    if (f <= 1400)
        return (f - 500) / 3 + 305;
    if (f <= 4000)
        return (f - 1400) / 4 + 605;
    return (f - 4000) / 10 + 1255;
}

int AllData::sliderToHz(int x)
{
    if (x <= 130)
        return x + 20;
    if (x <= 305)
        return 2 * x - 110;
    if (x <= 605)
        return 3 * x - 415;
    if (x <= 1255)
        return 4 * x - 1020;
    return 10 * x - 8550;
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
