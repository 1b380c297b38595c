#include "EffectWindows.h"

#include "AllData.h"
#include "Chartview.h"
#include "DSlider.h"
#include "EffectRows.h"
#include "InputPause.h"
#include "LabelText.h"
#include "Protocol.h"
#include "ui_EffectWindows.h"

#include <QBitArray>
#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QSignalMapper>
#include <QSlider>
#include <QToolButton>

using Texts::labelText;

namespace {

const ChannelPageTraits kTraits = {
    "EffectWindows", "Show/effectwindows",
    {373, 325, 357, 341, 401}, // getter lines: slider, gain, freq, Q, button
    Channel::Effect, Record::Effect, 6, // channel, record (the echo's; the reverb has its own), band columns
    {false, false, false},
    false,                              // no validators
    nullptr, nullptr, nullptr};         // no phase switch

constexpr int kBandsPerGroup = 3;
// The reverb and the echo cuts, told apart by their codes.
const CutPairTraits kReverbCuts = {
    Code::ReverbHighPass, Code::ReverbLowPass, EffectWindows::freqText,
    20, 20000, false, // the chart's ordinary limits; the sliders give the alternative ones
    CutTypes::Fixed, CutRules::EffectGroup};
const CutPairTraits kEchoCuts = {
    Code::EchoHighPass, Code::EchoLowPass, EffectWindows::freqText,
    20, 20000, false,
    CutTypes::Fixed, CutRules::EffectGroup};

// The cut labels and their texts in context "QLabel"; the rows carry their own,
// and the equaliser's labels are the base's.
struct LabelText
{
    QLabel *Ui_EffectWindows::*label;
    const char *text;
};

const LabelText kLabels[] = {
    {&Ui_EffectWindows::label_Rev_LCut_N, QT_TRANSLATE_NOOP("QLabel", "混响高通:")},
    {&Ui_EffectWindows::label_Rev_HCut_N, QT_TRANSLATE_NOOP("QLabel", "混响低通:")},
    {&Ui_EffectWindows::label_Echo_LCut_N, QT_TRANSLATE_NOOP("QLabel", "回声高通")},
    {&Ui_EffectWindows::label_Echo_HCut_N, QT_TRANSLATE_NOOP("QLabel", "回声低通")},
};

// A cut or row index as the getters use it: one outside the table logs the
// getter's line and stands for the first entry.
int checkedIndex(int index, int count, int line, const char *text)
{
    if (index >= 0 && index < count)
        return index;
    qDebug() << "[" << "Show/effectwindows" << "]" << "[" << line << "]" << text << index;
    return 0;
}

bool isCut(int cut)
{
    return cut >= 0 && cut < kEffectCutCount;
}

// Cuts 0 and 1 are the reverb pair, 2 and 3 the echo pair.
quint8 groupOfCut(int cut)
{
    return cut < 2 ? EffectWindows::ReverbGroup : EffectWindows::EchoGroup;
}

CutPair::Side sideOfCut(int cut)
{
    return cut % 2 == 0 ? CutPair::Low : CutPair::High;
}


} // namespace

EffectWindows::EffectWindows(QWidget *parent)
    : ChannelPage(kTraits, parent), ui(new Ui_EffectWindows)
{
    ui->setupUi(this);
    initUi();
    initConnect();
    setText();
    watchGroupControls();
}

EffectWindows::~EffectWindows()
{
    // Its slots and event filter use the page's own members.
    endInput();
    delete ui;
}

void EffectWindows::initUi()
{
    cutMapper = new QSignalMapper(this);
    paramMapper = new QSignalMapper(this);
    ChannelPage::initUi();
    eqGroup = EchoGroup;
    initCuts();
}

void EffectWindows::initCuts()
{
    auto controls = [this](int cut) {
        return CutPair::Controls{getQSliderCutObj(cut), getCutEditObj(cut), &(record().*kEffectCuts[cut].field)};
    };
    m_groupCuts[ReverbGroup] = &addCutPair(kReverbCuts, controls(0), controls(1));
    m_groupCuts[EchoGroup] = &addCutPair(kEchoCuts, controls(2), controls(3));
    for (const quint8 group : {ReverbGroup, EchoGroup}) {
        // A slider moved from the keyboard reaches its group without a press.
        m_groupCuts[group]->setBeforeChart([this, group](int handle) {
            if (group != eqGroup)
                showGroup(group, handle);
        });
    }
    showCutPair(m_groupCuts[eqGroup]);
}

void EffectWindows::mapSlider(QSlider *slider, QSignalMapper *mapper, int id)
{
    mapper->setMapping(slider, id);
    connect(slider, SIGNAL(valueChanged(int)), mapper, SLOT(map()));
}

void EffectWindows::initConnect()
{
    // Band rows, type buttons and the chart's drag report.
    ChannelPage::initConnect();
    for (int cut = 0; cut < kEffectCutCount; ++cut) {
        mapSlider(getQSliderCutObj(cut), cutMapper, cut);
        QLineEdit *edit = getCutEditObj(cut);
        connect(edit, &QLineEdit::editingFinished, edit, [this, cut] { onCutEditValue(cut); });
    }
    for (int row = 0; row < kEffectParamCount; ++row) {
        mapSlider(getQSliderParamObj(row), paramMapper, row);
        QLineEdit *edit = getLineEditObj(row);
        connect(edit, &QLineEdit::editingFinished, edit, [this, row] { onLineEditValue(row); });
    }
    connect(cutMapper, SIGNAL(mapped(int)), this, SLOT(all_Slider_Cut_slot(int)));
    connect(paramMapper, SIGNAL(mapped(int)), this, SLOT(all_Slider_Param_slot(int)));
}

void EffectWindows::watchGroupControls()
{
    for (int band = 0; band < bandColumns(); ++band) {
        const Watched target = {band < kBandsPerGroup ? quint8(EchoGroup) : quint8(ReverbGroup),
                                chartBand(band)};
        m_watched.insert(numToLineEdit_G(band), target);
        m_watched.insert(numToLineEdit_Q(band), target);
        m_watched.insert(numToLineEdit_F(band), target);
        m_watched.insert(numToSlider_G(band), target);
        for (int t = 0; t < 3; ++t)
            m_watched.insert(numToToolBtn_S(3 * band + t), target);
    }
    for (int cut = 0; cut < kEffectCutCount; ++cut) {
        const Watched target = {groupOfCut(cut), CutPair::handleOf(sideOfCut(cut))};
        m_watched.insert(getQSliderCutObj(cut), target);
        m_watched.insert(getCutEditObj(cut), target);
    }
    for (auto it = m_watched.constBegin(); it != m_watched.constEnd(); ++it)
        it.key()->installEventFilter(this);
}

// ---- getters ----

QSlider *EffectWindows::getQSliderCutObj(int cut) const
{
    const int at = checkedIndex(cut, kEffectCutCount, 1155, "SubwooferWindows::getQSliderCutObj Error:");
    return ui->*kEffectCuts[at].slider;
}

QLineEdit *EffectWindows::getCutEditObj(int cut) const
{
    const int at = checkedIndex(cut, kEffectCutCount, 1234, "SubwooferWindows::getCutEditObj Error:");
    return ui->*kEffectCuts[at].edit;
}

QLineEdit *EffectWindows::getLineEditObj(int row) const
{
    const int at = checkedIndex(row, kEffectParamCount, 1220, "SubwooferWindows::getLineEditObj Error:");
    return ui->*kEffectRows[at].edit;
}

QSlider *EffectWindows::getQSliderParamObj(int row) const
{
    const int at = checkedIndex(row, kEffectParamCount, 1188, "SubwooferWindows::getQSliderParamObj Error:");
    return ui->*kEffectRows[at].slider;
}

// ---- groups ----

ChannelParam &EffectWindows::bandRecord(int band) const
{
    return band < kBandsPerGroup ? record() : AllData::params.channels[Record::Reverb];
}

int EffectWindows::bandOfChartIndex(int index) const
{
    if (index < 0 || index >= kBandsPerGroup)
        return -1;
    return eqGroup == EchoGroup ? index : index + kBandsPerGroup;
}

void EffectWindows::prepareChart(int band)
{
    // A keyboard or wheel edit reaches the other group without a press: show
    // that group first, or the chart would draw the value on the wrong band.
    const quint8 group = band < kBandsPerGroup ? EchoGroup : ReverbGroup;
    if (group != eqGroup)
        showGroup(group, chartBand(band));
}

int EffectWindows::controlGroup(QObject *widget) const
{
    const auto it = m_watched.constFind(widget);
    return it == m_watched.constEnd() ? 0 : it->chartIndex;
}

bool EffectWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto it = m_watched.constFind(watched);
        if (it != m_watched.constEnd()) {
            showGroup(it->group, controlGroup(watched));
            return false; // the control still gets its press
        }
    }
    return ChannelPage::eventFilter(watched, event);
}

void EffectWindows::showGroup(int group, int selection)
{
    eqGroup = group == EchoGroup ? EchoGroup : ReverbGroup;
    const Chartview::RedrawHold hold(chart());
    showCutPair(m_groupCuts[eqGroup]);
    setUpChartCuts();
    fillCutCurve(eqParams);
    fillBandCurve(eqParams, bandRecord(eqGroup == EchoGroup ? 0 : kBandsPerGroup));
    // The effect commands carry record 2's bypass byte for both groups.
    chart()->setEqEnabled(record().eqSwitch == 0);
    chart()->setAllParams(eqParams);
    chart()->selectBand(selection);
}

// ---- refresh ----

void EffectWindows::updateData()
{
    const InputPause pause(acceptInput);
    const Chartview::RedrawHold hold(chart());
    setUpChartCuts();
    fillCutCurve(eqParams);
    fillBandCurve(eqParams, bandRecord(eqGroup == EchoGroup ? 0 : kBandsPerGroup));
    // Record 2's byte is the one the device gets, whichever group is shown.
    const int bypass = record().eqSwitch;
    chart()->setEqEnabled(bypass == 0);
    setEqSwitchStyle(bypass);
    chart()->setAllParams(eqParams);
    chart()->selectBand(-1);

    QBitArray lit(3 * bandColumns());
    for (int band = 0; band < bandColumns(); ++band) {
        const ChannelParam &rec = bandRecord(band);
        const int slot = bandSlot(band);
        if (slot >= qBound(0, static_cast<int>(rec.bandCount), kBandsPerGroup))
            continue;
        showBand(band);
        if (rec.bandType[slot] <= 2)
            lit.setBit(3 * band + rec.bandType[slot]);
    }
    showTypeButtons(lit);

    refreshCuts();
    for (int row = 0; row < kEffectParamCount; ++row) {
        setParamText(row);
        setParamSlider(row);
    }
    hideUnusedControls();
}

// ---- cuts ----

QString EffectWindows::freqText(int hz)
{
    if (hz < 1000)
        return QString::number(hz) + QStringLiteral("HZ");
    return QString::number(static_cast<float>(hz) / 1000.0f, 'f', 1) + QStringLiteral("KHZ");
}

void EffectWindows::all_Slider_Cut_slot(int cut)
{
    if (isCut(cut))
        m_groupCuts[groupOfCut(cut)]->sliderMoved(sideOfCut(cut), getQSliderCutObj(cut)->value());
}

void EffectWindows::onCutEditValue(int cut)
{
    if (isCut(cut))
        m_groupCuts[groupOfCut(cut)]->typed(sideOfCut(cut));
}

// ---- texts ----

void EffectWindows::setText()
{
    ChannelPage::setText();
    for (const LabelText &l : kLabels)
        (ui->*l.label)->setText(labelText(l.text));
    for (const EffectRow &row : kEffectRows)
        (ui->*row.label)->setText(labelText(row.text));
}

int EffectWindows::stepTable(int n)
{
    static const int steps[16] = {12, 24, 36, 49, 61, 73, 86, 98, 110, 122, 135, 147, 159, 172, 184, 196};
    return n >= 0 && n < 16 ? steps[n] : n;
}
