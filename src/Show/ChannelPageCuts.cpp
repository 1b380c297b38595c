/*
 * Keeps two cut frequencies, reached through pointers, in step with a slider, a line edit and a
 * chart handle each. A typed text, a slider move and a handle drag share one path: the value is
 * held against the other cut so that low never exceeds high, stored, shown in the controls and
 * reported to the page as a code. Typed and slider edits also move the chart's handle, while a
 * drag does so when it reaches or passes the other cut. The page's acceptInput flag is paused
 * around control writes so that their signals do not come back as edits.
 */
#include "ChannelPageCuts.h"

#include "AllData.h"
#include "ChannelPage.h"
#include "Chartview.h"
#include "InputPause.h"
#include "Protocol.h"

#include <QLineEdit>
#include <QSlider>

namespace {
constexpr int kLowHandle = CutHandle::HighPass;
constexpr int kHighHandle = CutHandle::LowPass;
} // namespace

CutPair::CutPair(ChannelPage *page, const CutPairTraits &traits, QSlider *lowSlider, QLineEdit *lowEdit,
                 QSlider *highSlider, QLineEdit *highEdit, int32_t *lowCut, int32_t *highCut)
    : m_page(page), m_traits(traits), m_lowSlider(lowSlider), m_lowEdit(lowEdit),
      m_highSlider(highSlider), m_highEdit(highEdit), m_low(lowCut), m_high(highCut)
{
}

// The comparison is exact: with noneAtTop set, 20 and 20000 give 0 while 21 and 19999 give 6.
int CutPair::cutType(int hz) const
{
    return (hz == 20 || (m_traits.noneAtTop && hz == 20000)) ? 0 : 6;
}

// Text that is no whole number counts as 0 before the limits apply. With limits of 20..400, such a
// text gives 20 and 900 gives 400.
int CutPair::typedHz(const QLineEdit *edit) const
{
    bool ok = false;
    int hz = AllData::sanitizeNumber(edit->text()).toInt(&ok, 10);
    if (!ok)
        hz = 0;
    return qBound(m_traits.minHz, hz, m_traits.maxHz);
}

// The call carries the cut's code but no frequency, so callers store the new value first.
void CutPair::report(int code)
{
    m_page->sendDataChange(m_page->pageTraits().channel, static_cast<char>(code), -1);
}

// The chart moves a cut only while that handle is selected.
void CutPair::showLowOnChart(int hz)
{
    Chartview *chart = m_page->chart();
    chart->setLowCutType(cutType(hz));
    chart->selectBand(kLowHandle);
    chart->moveCut(0, hz);
}

void CutPair::showHighOnChart(int hz)
{
    Chartview *chart = m_page->chart();
    if (m_traits.highTypeFollows)
        chart->setHighCutType(cutType(hz));
    chart->selectBand(kHighHandle);
    chart->moveCut(1, hz);
}

void CutPair::lowTyped()
{
    if (!m_page->acceptInput)
        return;
    const int hz = typedHz(m_lowEdit);
    // The comparison comes before the ordering, so a low cut already resting on a high cut of 200
    // is stored and reported again when 300 is typed.
    if (hz == *m_low)
        return; // the typed text stays
    {
        // setValue emits valueChanged, which would re-enter through the page's slider slot if the
        // flag were still set.
        const InputPause pause(m_page->acceptInput);
        *m_low = hz < *m_high ? hz : *m_high;
        m_lowSlider->setValue(*m_low);
        setLCutText(*m_low);
    }
    showLowOnChart(*m_low);
    report(Code::LowCut);
}

void CutPair::highTyped()
{
    if (!m_page->acceptInput)
        return;
    const int hz = typedHz(m_highEdit);
    if (hz == *m_high)
        return;
    {
        const InputPause pause(m_page->acceptInput);
        *m_high = hz > *m_low ? hz : *m_low;
        m_highSlider->setValue(*m_high);
        setHCutText(*m_high);
    }
    showHighOnChart(*m_high);
    report(Code::HighCut);
}

void CutPair::lowSliderMoved(int value)
{
    if (!m_page->acceptInput || value == *m_low)
        return;
    {
        const InputPause pause(m_page->acceptInput);
        // With the high cut at 200, a slider value of 150 is stored as it is, while 200 or 250
        // stores 200.
        if (value < *m_high) {
            *m_low = value;
        } else {
            *m_low = *m_high;
            m_lowSlider->setValue(*m_low); // springs back; the flag mutes the echo
        }
        setLCutText(*m_low);
    }
    showLowOnChart(*m_low);
    report(Code::LowCut);
}

void CutPair::highSliderMoved(int value)
{
    if (!m_page->acceptInput || value == *m_high)
        return;
    {
        const InputPause pause(m_page->acceptInput);
        // With the low cut at 80, a value of 60 is raised to 80: the cuts may meet but not cross.
        if (value > *m_low) {
            *m_high = value;
        } else {
            *m_high = *m_low;
            m_highSlider->setValue(*m_high);
        }
        setHCutText(*m_high);
    }
    showHighOnChart(*m_high);
    report(Code::HighCut);
}

// The acceptInput flag is not consulted here. A low handle dragged to 500 with the high cut at 400
// stores 400 and is moved back onto 400.
bool CutPair::handleDragged(const GEQ_Param &param)
{
    const int hz = param.freq;
    Chartview *chart = m_page->chart();
    if (param.index == kLowHandle) {
        // The type follows the dragged frequency, taken before the ordering.
        chart->setLowCutType(cutType(hz));
        if (hz < *m_high) {
            *m_low = hz;
        } else {
            *m_low = *m_high;
            chart->selectBand(kLowHandle);
            chart->moveCut(0, *m_low);
        }
        {
            const InputPause pause(m_page->acceptInput);
            m_lowSlider->setValue(*m_low);
            setLCutText(*m_low);
        }
        report(Code::LowCut);
        return true;
    }
    if (param.index == kHighHandle) {
        if (m_traits.highTypeFollows)
            chart->setHighCutType(cutType(hz));
        if (hz > *m_low) {
            *m_high = hz;
        } else {
            *m_high = *m_low;
            chart->selectBand(kHighHandle);
            chart->moveCut(1, *m_high);
        }
        {
            const InputPause pause(m_page->acceptInput);
            m_highSlider->setValue(*m_high);
            setHCutText(*m_high);
        }
        report(Code::HighCut);
        return true;
    }
    return false;
}

void CutPair::setUpChart()
{
    Chartview *chart = m_page->chart();
    chart->setCutsSelectable(true);
    chart->setHighCutVisible(true);
    chart->setLowCutVisible(true);
    chart->setLowCutRange(m_traits.minHz, m_traits.maxHz);
    if (m_traits.limitsHighHandle)
        chart->setHighCutRange(m_traits.minHz, m_traits.maxHz);
}

// The types come from the stored frequencies, and a low-pass whose type does not follow gets 6
// even at 20000 Hz.
void CutPair::fillCurve(EqCurveParams &curve) const
{
    curve.hpfFreq = static_cast<float>(*m_low);
    curve.lpfFreq = static_cast<float>(*m_high);
    curve.hpfType = cutType(*m_low);
    curve.lpfType = m_traits.highTypeFollows ? cutType(*m_high) : 6;
}

// No pause is taken here. An echo from setValue is dropped when it equals the stored value, but
// QSlider holds values to its range, so for a stored value outside it the caller must have cleared
// acceptInput.
void CutPair::refresh()
{
    m_lowSlider->setValue(*m_low);
    setLCutText(*m_low);
    m_highSlider->setValue(*m_high);
    setHCutText(*m_high);
}

void CutPair::setLCutText(int hz)
{
    m_lowEdit->setText(QString::number(hz) + QStringLiteral("Hz"));
}

void CutPair::setHCutText(int hz)
{
    m_highEdit->setText(QString::number(hz) + QStringLiteral("Hz"));
}

void CutPair::setLCutSlider(int value)
{
    m_lowSlider->setValue(value);
}

void CutPair::setHCutSlider(int value)
{
    m_highSlider->setValue(value);
}
