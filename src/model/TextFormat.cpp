/*
 * Turns stored integer settings into their display texts, and a typed volume back into its step.
 * Every formatter depends on its argument alone; two of them read curves that are computed once
 * and then shared. Most 0..127 scales answer an out-of-range value with a fixed text instead of
 * failing. volumeStepToText and volumeTextToStep are piecewise inverses with matching limits, so a
 * change to one piece must be made in both.
 */
#include "AllData.h"
#include "LabelText.h"

#include <array>
#include <cmath>

namespace {

// The 0..127 scales treat their argument as unsigned, so negatives count as large.
bool aboveScale(int n)
{
    return static_cast<unsigned>(n) > 127u;
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Toward zero, in a type wide enough for any int scaled by a few thousand.
qint64 truncated(float value)
{
    return static_cast<qint64>(std::trunc(value));
}

// Rate and gain tables: anchors at 0, 64 and 127, geometric (rate) or linear
// (gain) between them.
struct Tables
{
    std::array<float, 128> rate{};
    std::array<float, 128> gain{};
    Tables()
    {
        for (int n = 0; n < 128; ++n) {
            if (n <= 64) {
                // Equal steps multiply the rate by an equal factor: n = 32 is halfway to 64 and
                // gives 0.02 * sqrt(44.5), about 0.13. The gain there is -6.
                rate[n] = float(0.02 * std::pow(0.89 / 0.02, n / 64.0));
                gain[n] = float(-12.0 + 12.0 * n / 64.0);
            } else {
                // The upper part has only 63 steps, hence the different divisor; n = 85 gives a
                // gain of 2.
                rate[n] = float(0.89 * std::pow(5.8 / 0.89, (n - 64) / 63.0));
                gain[n] = float(6.0 * (n - 64) / 63.0);
            }
        }
        // The anchors are written as literals so that rounding in pow cannot shift them.
        rate[0] = 0.02f; rate[64] = 0.89f; rate[127] = 5.8f;
        gain[0] = -12.0f; gain[64] = 0.0f; gain[127] = 6.0f;
    }
};

const Tables &tables()
{
    // Built on the first call and shared by all later ones.
    static const Tables t;
    return t;
}

// The order is the mapping: reverbPresetName counts from 1, so preset 18 is the entry at index 17.
const char *const kReverbPresets[20] = {
    "房间 1", "房间 2", "小房间 1", "小房间 2", "大房间",
    "厅堂 1", "厅堂 2", "厅堂 3", "混响+延时 1", "混响+延时 2",
    "混响+延时 3", "混响 + 延时 4", "混响+延时 5", "混响+延时 6", "双延时+混响 1",
    "双延时+混响 2", "双延时+混响 3", "专业", "实力", "会议",
};

} // namespace

QString AllData::offsetText(int n)
{
    // 64 is the centre, so 52..76 shows as -12..12 and 70 gives "6". Anything outside reads like
    // the centre.
    return (n >= 52 && n <= 76) ? QString::number(n - 64) : QStringLiteral("0");
}

QString AllData::delayText(int n)
{
    return aboveScale(n) ? QStringLiteral("0 ms") : QString::number(n) + QStringLiteral(" ms");
}

QString AllData::freqText1200(int n)
{
    // The division is done in int, so the decimals are always zeros: 64 gives 604.00 Hz, not
    // 604.72.
    return aboveScale(n) ? QStringLiteral("0 Hz") : fixed(n * 1200 / 127, 2) + QStringLiteral(" Hz");
}

QString AllData::highFreqText(int n)
{
    if (aboveScale(n))
        return QStringLiteral("1500 Hz");
    const float hz = static_cast<float>(1500 + n * 6500 / 127);
    // Six significant digits are enough to avoid an exponent, as the scale ends at 8000.
    return QString::number(hz, 'g', 6) + QStringLiteral(" Hz");
}

QString AllData::freqText8000(int n)
{
    return aboveScale(n) ? QStringLiteral("0 Hz") : QString::number(n * 8000 / 127) + QStringLiteral(" Hz");
}

QString AllData::balanceText(int n)
{
    // 0 gives "L 100%", 99 gives "L 1%" and 200 gives "R 100%". The wide type keeps 100 - n from
    // overflowing for a very negative n.
    if (n <= 99)
        return QStringLiteral("L ") + QString::number(100 - qint64(n)) + QStringLiteral("%");
    if (n == 100)
        return QStringLiteral("L = R ");
    return QStringLiteral("R ") + QString::number(n - 100) + QStringLiteral("%");
}

QString AllData::inputLevelText(int n)
{
    static const char *const levels[6] = {"0.775V", "1V", "1.2V", "1.5V", "1.75V", "2V"};
    return (n >= 1 && n <= 6) ? QString::fromLatin1(levels[n - 1]) : QStringLiteral("OFF");
}

QString AllData::reverbPresetName(int n)
{
    const char *name = (n >= 1 && n <= 20) ? kReverbPresets[n - 1] : "";
    return Texts::labelText(name);
}

QString AllData::shortTimeText(int n)
{
    if (aboveScale(n))
        return QStringLiteral("0 ms");
    // The ends are 0.66 and 20.00 ms; unlike the integer scales, this one keeps its fraction.
    const float ms = 0.66f + static_cast<float>(n) * 19.34f / 127.0f;
    return fixed(ms, 2) + QStringLiteral(" ms");
}

QString AllData::tripleOffsetText(int n)
{
    // Zero falls at n = 45, and each step counts 3.
    return QString::number(3 * qint64(n) - 135);
}

QString AllData::percentText(int n)
{
    return aboveScale(n) ? QStringLiteral("0 %") : fixed(n * 100 / 127, 2) + QStringLiteral(" %");
}

QString AllData::longTimeText(int n)
{
    // The product is divided before 18 is added: 64 gives 595 + 18 = 613 ms, and 127 gives 1200
    // ms.
    return aboveScale(n) ? QStringLiteral("18 ms")
                         : QString::number(18 + n * 1182 / 127) + QStringLiteral(" ms");
}

QString AllData::percent200Text(int n)
{
    return aboveScale(n) ? QStringLiteral("0 %")
                         : QString::number(double(n * 200 / 127), 'g', 6) + QStringLiteral(" %");
}

QString AllData::scale500Text(int n)
{
    // The fraction is cut, not rounded: 64 comes to 251.97 and shows "251".
    return QStringLiteral("%1").arg(truncated(static_cast<float>(n) / 127.0f * 500.0f));
}

QString AllData::halfMsText(int n)
{
    return fixed(n * 0.5, 1) + QStringLiteral("ms");
}

QString AllData::scale2000Text(int n)
{
    return QStringLiteral("%1").arg(truncated(static_cast<float>(n) / 127.0f * 2000.0f));
}

QString AllData::minus50Text(int n)
{
    return QStringLiteral("%1").arg(qint64(n) - 50);
}

QString AllData::feedbackText(int n)
{
    if (n > 0)
        return QStringLiteral("FB") + QString::number(n);
    // A negative value gives a null string, so it shows as nothing rather than "OFF".
    return n == 0 ? QStringLiteral("OFF") : QString();
}

QString AllData::ratioText(int n)
{
    // Stopping at 99 keeps the divisor at 1 or more: 50 gives 2.00 and 99 gives 100.00.
    if (n < 0 || n > 99)
        return QStringLiteral("INF");
    return fixed(100.0f / static_cast<float>(100 - n), 2);
}

QString AllData::tableFreqText(int n)
{
    return aboveScale(n) ? QStringLiteral("0 Hz") : fixed(tables().rate[n], 2) + QStringLiteral(" Hz");
}

QString AllData::tableGainText(int n)
{
    return aboveScale(n) ? QStringLiteral("-12 dB") : fixed(tables().gain[n], 2) + QStringLiteral(" dB");
}

QString AllData::volumeStepToText(int step)
{
    // Steps are 2 dB wide here, then 0.4, 0.2 and 1/6 dB up to zero, and 0.2 and 1/7 dB above it.
    // The sign is literal text and the number a magnitude: step 100 gives 60 * 0.4, "-24.0dB".
    if (step <= 34)
        return QStringLiteral("-") + fixed((60.0 - step) * 2.0, 1) + QStringLiteral("dB");
    if (step <= 134)
        return QStringLiteral("-") + fixed((160 - step) * 0.4, 1) + QStringLiteral("dB");
    if (step <= 159)
        return QStringLiteral("-") + fixed(10.0 - (step - 135) / 5.0, 1) + QStringLiteral(" dB");
    if (step <= 189)
        return QStringLiteral("-") + fixed(5.0 - (step - 160) / 6.0, 1) + QStringLiteral(" dB");
    if (step == 190)
        return QStringLiteral("0dB");
    if (step <= 214)
        return QStringLiteral("+") + fixed((step - 190) / 5.0, 1) + QStringLiteral(" dB");
    return QStringLiteral("+") + fixed(5.0 + (step - 215) / 7.0, 1) + QStringLiteral("dB");
}

int AllData::volumeTextToStep(const QString &text)
{
    // This must be caught before parsing, since text that is no number counts as 0 dB, which is
    // step 190.
    if (text == QStringLiteral("- ∞"))
        return 0;
    // Accept the texts volumeStepToText writes, unit included.
    QString number = text.trimmed();
    if (number.endsWith(QLatin1String("dB")))
        number.chop(2);
    bool ok = false;
    double dB = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(dB))
        dB = 0.0;
    // With these limits the result stays within 0..250.
    dB = qBound(-120.0, dB, 10.0);
    const double mag = std::fabs(dB);
    // Each piece undoes the one in volumeStepToText: "-24.0dB" gives 160 - 60 = 100.
    double step;
    if (dB <= -120.0)
        step = 0.0;
    else if (dB <= -51.0)
        step = 60.0 - mag / 2.0;
    else if (dB >= -50.0 && dB <= -10.4)
        step = 160.0 - mag / 0.4;
    else if (dB > -10.4 && dB <= -5.2)
        step = 135.0 - (mag - 10.0) * 5.0;
    else if (dB > -5.2 && dB <= -0.2)
        step = 160.0 - (mag - 5.0) * 6.0;
    else if (dB > -0.2 && dB <= 0.0)
        step = 190.0;
    else if (dB > 0.0 && dB <= 4.8)
        step = 190.0 + 5.0 * dB;
    else if (dB > 4.8)
        step = 215.0 + (dB - 5.0) * 7.0;
    else
        step = 0.0; // between -51 and -50 dB no piece applies
    // Texts hold one decimal, so rounding restores the step: 189 is written "-0.2 dB", which
    // computes to 188.8.
    return qRound(step);
}
