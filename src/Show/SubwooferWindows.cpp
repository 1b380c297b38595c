/*
 * Sets up the subwoofer page and adds a delay control to the level rows and cut pair it shares
 * with other pages. Level and cut edits are forwarded to those helpers, whereas the delay is
 * handled here: slider and line edit both write tenths of a millisecond into the record, bring the
 * other control into line and report it. A refresh shows the level rows first, then the delay.
 */
#include "SubwooferWindows.h"
#include "ui_SubwooferWindows.h"

#include "AllData.h"
#include "CutPair.h"
#include "InputPause.h"
#include "LabelText.h"
#include "Protocol.h"

#include <algorithm>

using Texts::labelText;

namespace {

const ChannelPageTraits kTraits = {
    "SubwooferWindows", "Show/subwooferwindows",
    {427, 388, 414, 401, 446}, // getter lines: slider, gain, freq, Q, button
    Channel::Subwoofer, Record::Subwoofer, 3, // channel, record, band columns
    {true, false, true},
    true,
    "0°", "180°", "label_Phase"};

const CutPairTraits kCuts = {
    Code::LowCut, Code::HighCut, CutPair::hzText,
    20, 400, true, // chart limits of both handles
    CutTypes::HighPassOffAt20, CutRules::Pattern};

constexpr int kMaxDelay = 100; // tenths of a millisecond

// The delay typed in milliseconds with one decimal, as tenths 0..100.
int readDelay(const QString &text)
{
    bool ok = false;
    // If the cleaned text reads 3.26, the result is 32.6 rounded to 33; 25 is held at 100. Text
    // that is no number gives 0, which the slot stores and sends like any other delay.
    const double ms = AllData::sanitizeNumber(text).toDouble(&ok);
    if (!ok)
        return 0;
    // Held before rounding, so that a huge number cannot overflow the int.
    return qRound(std::clamp(ms * 10.0, 0.0, double(kMaxDelay)));
}

} // namespace

SubwooferWindows::SubwooferWindows(QWidget *parent)
    : OutputPage(kTraits, parent), ui(new Ui_SubwooferWindows)
{
    ui->setupUi(this);
    initUi();
    ChannelParam &rec = record();
    // The order fixes the row numbers: SubVol is 0 and MicVol is 1, as in the Level enum the slots
    // use.
    addLevelRow(ui->horizontalSlider_SubVol, ui->lineEdit_SubVol, &rec.volume, Code::Level);
    addLevelRow(ui->horizontalSlider_MicVol, ui->lineEdit_MicVol, &rec.micVolume, Code::SubwooferMic);
    addCutPair(kCuts, {ui->horizontalSlider_Lcut, ui->lineEdit_Lcut, &rec.lowCut},
               {ui->horizontalSlider_Hcut, ui->lineEdit_Hcut, &rec.highCut});
    // The microphone level into the subwoofer is stored and refreshed, never shown.
    ui->horizontalSlider_MicVol->hide();
    ui->widget_3->hide();
    initConnect();
}

SubwooferWindows::~SubwooferWindows()
{
    delete ui;
}

void SubwooferWindows::setText()
{
    OutputPage::setText();
    ui->label_Lcut->setText(labelText("超低低切："));
    ui->label_Hcut->setText(labelText("超低高切："));
    ui->label_SubVol->setText(labelText("超低音量："));
    ui->label_MicVol->setText(labelText("麦克风音量："));
    ui->label_Delay->setText(labelText("延时："));
}

void SubwooferWindows::on_horizontalSlider_SubVol_valueChanged(int value) { levelSliderMoved(SubVol, value); }
void SubwooferWindows::on_lineEdit_SubVol_editingFinished() { levelTyped(SubVol); }
void SubwooferWindows::on_horizontalSlider_MicVol_valueChanged(int value) { levelSliderMoved(MicVol, value); }
void SubwooferWindows::on_lineEdit_MicVol_editingFinished() { levelTyped(MicVol); }
void SubwooferWindows::on_horizontalSlider_Lcut_valueChanged(int value) { shownCuts().sliderMoved(CutPair::Low, value); }
void SubwooferWindows::on_lineEdit_Lcut_editingFinished() { shownCuts().typed(CutPair::Low); }
void SubwooferWindows::on_horizontalSlider_Hcut_valueChanged(int value) { shownCuts().sliderMoved(CutPair::High, value); }
void SubwooferWindows::on_lineEdit_Hcut_editingFinished() { shownCuts().typed(CutPair::High); }

void SubwooferWindows::on_horizontalSlider_Delay_valueChanged(int value)
{
    if (!acceptInput)
        return;
    // The send below passes only the channel and code, not the value, so the record must hold the
    // new delay first.
    record().delay = static_cast<quint16>(value);
    {
        const InputPause pause(acceptInput);
        setDelayText(value);
    }
    sendDataChange(kTraits.channel, Code::Delay, -1);
}

void SubwooferWindows::on_lineEdit_Delay_editingFinished()
{
    if (!acceptInput)
        return;
    const int tenths = readDelay(ui->lineEdit_Delay->text());
    record().delay = static_cast<quint16>(tenths);
    {
        const InputPause pause(acceptInput);
        // Moving the slider fires its own valueChanged slot; with input paused that slot returns
        // at once, and the edit is reported once, from here.
        ui->horizontalSlider_Delay->setValue(tenths);
        // Replaces what was typed with the value actually kept, so 3.26 turns into 3.3ms.
        setDelayText(tenths);
    }
    // Reported also when unchanged: finishing the edit resends the delay.
    sendDataChange(kTraits.channel, Code::Delay, -1);
}

void SubwooferWindows::setDelayText(int tenths)
{
    // Dividing by 10.0 keeps the decimal: 33 gives 3.3ms and 100 gives 10.0ms.
    ui->lineEdit_Delay->setText(QString::number(tenths / 10.0, 'f', 1) + QStringLiteral("ms"));
}

void SubwooferWindows::refreshOwnControls()
{
    OutputPage::refreshOwnControls();
    const int delay = record().delay;
    // If this moves the slider while input is accepted, its slot stores and sends the delay again.
    ui->horizontalSlider_Delay->setValue(delay);
    setDelayText(delay);
}
