/*
 * Runs a low and a high cut, each one frequency shared by a stored field, a slider, a line edit
 * and a chart handle. An edit enters through typed, sliderMoved or handleDragged, is held against
 * the other cut, written by store and sent out by report as a code, with the traits deciding where
 * the two rule sets differ. Typed and slider edits stop at once while the page's input flag is
 * clear, and store pauses that flag so the slider's own signal is not taken for a new edit. For a
 * refresh, setUpChart gives the chart its limits while fillCurve and refresh copy the stored
 * values out.
 */
#include "CutPair.h"

#include "AllData.h"
#include "Chartview.h"
#include "InputPause.h"
#include "Protocol.h"

#include <QLineEdit>
#include <QSlider>

#include <utility>

namespace {

constexpr int kNoCut = 0;    // chart cut type: nothing drawn
constexpr int kCutType = 6;  // the one set of sections the pages draw
// The chart's plot runs from 20 Hz to 20000 Hz.
constexpr int kPlotMinHz = 20;
constexpr int kPlotMaxHz = 20000;

CutPair::Side opposite(CutPair::Side side)
{
    return side == CutPair::Low ? CutPair::High : CutPair::Low;
}

} // namespace

// The order {low, high} must match the values of Side, which index m_cuts. The input flag is held
// by reference, so it has to outlive the pair, and report must not be empty because it is called
// without a test.
CutPair::CutPair(const CutPairTraits &traits, const Controls &low, const Controls &high,
                 Chartview *chart, quint8 &acceptInput, Report report)
    : m_traits(traits), m_cuts{low, high}, m_chart(chart), m_acceptInput(acceptInput),
      m_report(std::move(report))
{
}

// An empty function switches the step off, since showOnChart tests it before calling.
void CutPair::setBeforeChart(std::function<void(int handle)> beforeChart)
{
    m_beforeChart = std::move(beforeChart);
}

int CutPair::handleOf(Side side)
{
    return side == Low ? CutHandle::HighPass : CutHandle::LowPass;
}

QString CutPair::hzText(int hz)
{
    return QString::number(hz) + QStringLiteral("Hz");
}

// ---- rules ----

int CutPair::ordered(Side side, int hz) const
{
    // With the high cut at 400, a low cut of 500 becomes 400; with the low cut at 80, a high cut
    // of 60 becomes 80.
    const int other = stored(opposite(side));
    return side == Low ? qMin(hz, other) : qMax(hz, other);
}

int CutPair::bounded(Side side, int hz) const
{
    const QSlider *slider = m_cuts[side].slider;
    if (hz > slider->maximum())
        return slider->maximum();
    if (hz < slider->minimum())
        return slider->minimum();
    return hz;
}

int CutPair::typedHz(Side side) const
{
    const QString text = m_cuts[side].edit->text();
    // "18.0KHZ" reads back as no whole number: confirming the text the box
    // shows keeps the stored value.
    if (text == m_traits.text(stored(side)))
        return bounded(side, stored(side));
    // Text that is no whole number counts as 0 and then goes through the slider's range, so with a
    // range of 20..400 it gives 20.
    bool ok = false;
    const int hz = AllData::sanitizeNumber(text).toInt(&ok, 10);
    return bounded(side, ok ? hz : 0);
}

// Example for the low cut under EffectGroup, with a slider range of 20..1000 and the other cut at
// 5000: a drag to 1500 was held to 1000 and goes back, a drag to exactly 1000 goes back too
// because that limit lies inside the plot, and a drag to 20 does not because 20 is the plot's
// edge.
bool CutPair::putsBack(Side side, int dragged, int hz) const
{
    const int other = stored(opposite(side));
    if (m_traits.rules == CutRules::Pattern)
        return side == Low ? dragged >= other : dragged <= other;
    // A limit inside the plot that the handle reached or passed; the plot's
    // own edges hold the handle by themselves.
    const QSlider *slider = m_cuts[side].slider;
    const int upper = side == Low ? qMin(slider->maximum(), other) : slider->maximum();
    const int lower = side == Low ? slider->minimum() : qMax(slider->minimum(), other);
    return hz != dragged || (dragged >= upper && upper < kPlotMaxHz)
           || (dragged <= lower && lower > kPlotMinHz);
}

bool CutPair::typeFollows(Side side) const
{
    return m_traits.types == CutTypes::OffAtEnds
           || (m_traits.types == CutTypes::HighPassOffAt20 && side == Low);
}

// 20000 Hz gives no cut under OffAtEnds alone; under HighPassOffAt20 it still gives type 6.
int CutPair::cutType(int hz) const
{
    const bool atEnd = hz == kPlotMinHz || (m_traits.types == CutTypes::OffAtEnds && hz == kPlotMaxHz);
    return atEnd ? kNoCut : kCutType;
}

int CutPair::curveType(Side side) const
{
    return typeFollows(side) ? cutType(stored(side)) : kCutType;
}

// ---- edits ----

void CutPair::typed(Side side)
{
    if (!m_acceptInput)
        return;
    const int hz = typedHz(side);
    // The typed value is compared before it is ordered, so a value beyond the other cut counts as
    // an edit even when the ordering brings it back to the stored one.
    if (m_traits.rules == CutRules::Pattern && hz == stored(side)) {
        // Nothing to send; the box shows the cut in force again.
        const InputPause pause(m_acceptInput);
        setText(side, stored(side));
        return;
    }
    // The report goes out before the chart draws the move.
    const Chartview::RedrawHold hold(m_chart);
    store(side, ordered(side, hz));
    if (m_traits.rules == CutRules::Pattern)
        showOnChart(side, stored(side));
    report(side);
}

void CutPair::sliderMoved(Side side, int value)
{
    if (!m_acceptInput)
        return;
    // EffectGroup skips this test, so there the pause in store is what keeps a programmatic slider
    // change from being reported again.
    if (m_traits.rules == CutRules::Pattern && value == stored(side))
        return;
    const Chartview::RedrawHold hold(m_chart);
    // A slider moved past the other cut springs back onto it.
    store(side, ordered(side, value));
    showOnChart(side, stored(side));
    report(side);
}

bool CutPair::handleDragged(const GEQ_Param &param)
{
    if (param.index != CutHandle::HighPass && param.index != CutHandle::LowPass)
        return false;
    const Side side = param.index == CutHandle::HighPass ? Low : High;
    const Chartview::RedrawHold hold(m_chart);

    const int dragged = param.freq;
    // The type follows the dragged frequency, taken before the ordering.
    if (typeFollows(side))
        setChartType(side, cutType(dragged));
    // Pattern leaves the slider's range out of a drag, so the stored value may lie beyond what the
    // slider can show.
    const int held = m_traits.rules == CutRules::Pattern ? dragged : bounded(side, dragged);
    // The ordering comes last and therefore wins where the other cut lies outside this slider's
    // range.
    const int hz = ordered(side, held);
    if (putsBack(side, dragged, hz))
        moveHandle(side, hz);
    store(side, hz);
    report(side);
    return true;
}

// QSlider clamps setValue to its range, but the record and the text keep hz as given.
void CutPair::store(Side side, int hz)
{
    const InputPause pause(m_acceptInput);
    *m_cuts[side].hz = hz;
    m_cuts[side].slider->setValue(hz);
    setText(side, hz);
}

// The hook comes first because it may change what the chart shows before the type and handle are
// set. An empty std::function would throw when called, hence the test.
void CutPair::showOnChart(Side side, int hz)
{
    if (m_beforeChart)
        m_beforeChart(handleOf(side));
    if (typeFollows(side))
        setChartType(side, cutType(hz));
    moveHandle(side, hz);
}

void CutPair::setChartType(Side side, int type)
{
    if (side == Low)
        m_chart->setLowCutType(type);
    else
        m_chart->setHighCutType(type);
}

void CutPair::moveHandle(Side side, int hz)
{
    m_chart->selectBand(handleOf(side));
    // The Side value itself is passed as the chart's cut side, so its numbers 0 and 1 must stay.
    m_chart->moveCut(side, hz);
}

// Just the code is sent, so the record must already hold the new frequency.
void CutPair::report(Side side)
{
    m_report(side == Low ? m_traits.lowCode : m_traits.highCode);
}

// ---- refresh ----

void CutPair::setUpChart()
{
    m_chart->setCutsSelectable(true);
    m_chart->setHighCutVisible(true);
    m_chart->setLowCutVisible(true);
    m_chart->setLowCutRange(m_traits.chartMinHz, m_traits.chartMaxHz);
    if (m_traits.chartLimitsLowPass)
        m_chart->setHighCutRange(m_traits.chartMinHz, m_traits.chartMaxHz);
    // The alternative limits are read from the sliders at each call, so the slider ranges must be
    // set beforehand.
    if (m_traits.rules == CutRules::EffectGroup) {
        const QSlider *low = m_cuts[Low].slider;
        const QSlider *high = m_cuts[High].slider;
        m_chart->setAltCutRange(low->minimum(), low->maximum(), high->minimum(), high->maximum());
        m_chart->setUseAltCutRange(true);
    }
}

void CutPair::fillCurve(EqCurveParams &curve) const
{
    curve.hpfFreq = static_cast<float>(stored(Low));
    curve.lpfFreq = static_cast<float>(stored(High));
    curve.hpfType = curveType(Low);
    curve.lpfType = curveType(High);
}

// Nothing is ordered, bounded or paused here. The caller has to clear the input flag first,
// because under EffectGroup even an echo equal to the stored value would be stored and reported.
void CutPair::refresh()
{
    for (Side side : {Low, High}) {
        m_cuts[side].slider->setValue(stored(side));
        setText(side, stored(side));
    }
}

void CutPair::setText(Side side, int hz)
{
    m_cuts[side].edit->setText(m_traits.text(hz));
}

// Moves the slider without pausing input or touching the record, so with the flag set its signal
// can come back through sliderMoved as an edit.
void CutPair::setSlider(Side side, int value)
{
    m_cuts[side].slider->setValue(value);
}
