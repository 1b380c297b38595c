// The effect page's 22 echo and reverb parameter rows.

#include "EffectWindows.h"

#include "AllData.h"
#include "EffectRows.h"
#include "InputPause.h"
#include "Protocol.h"
#include "ui_EffectWindows.h"

#include <QDebug>
#include <QLineEdit>
#include <QSlider>

namespace {

// Returns a reference into the shared parameter block, so assigning to it changes the stored value
// at once. It checks nothing itself; callers test isRow first.
uint8_t &rowByte(int row)
{
    return AllData::params.channels[Record::Effect].effectParams[AllData::effectRowByte(row)];
}

bool isRow(int row)
{
    return row >= 0 && row < kEffectParamCount;
}

} // namespace

void EffectWindows::setParamText(int row)
{
    // The getters fall back to entry 0 for a bad row, so without this test row 0's edit would be
    // overwritten.
    if (!isRow(row))
        return;
    getLineEditObj(row)->setText(QStringLiteral("%1").arg(rowByte(row)));
}

void EffectWindows::setParamSlider(int row)
{
    if (!isRow(row))
        return;
    // Raises valueChanged when the value differs, so callers hold an InputPause.
    getQSliderParamObj(row)->setValue(rowByte(row));
}

void EffectWindows::reportParamRow(int row)
{
    // The command carries the whole block, so the message names the block.
    sendDataChange(pageTraits().channel, effectRowCode(row), -1);
}

void EffectWindows::all_Slider_Param_slot(int row)
{
    if (!acceptInput || !isRow(row))
        return;
    // The byte is stored before the report and the text, since setParamText reads it back.
    rowByte(row) = static_cast<uint8_t>(getQSliderParamObj(row)->value() & 0xFF);
    reportParamRow(row);
    setParamText(row);
}

void EffectWindows::onLineEditValue(int row)
{
    if (!acceptInput || !isRow(row))
        return;
    bool ok = false;
    int v = AllData::sanitizeNumber(getLineEditObj(row)->text()).toInt(&ok, 10);
    // Unreadable text counts as 0, which the limits below may still raise to the slider's minimum.
    if (!ok)
        v = 0;
    const QSlider *slider = getQSliderParamObj(row);
    if (v > slider->maximum())
        v = slider->maximum();
    if (v < slider->minimum())
        v = slider->minimum();
    rowByte(row) = static_cast<uint8_t>(v & 0xFF);
    {
        // Without the pause, setValue would re-enter all_Slider_Param_slot and report the row a
        // second time.
        const InputPause pause(acceptInput);
        setParamSlider(row);
        setParamText(row);
    }
    reportParamRow(row);
}

void EffectWindows::hideUnusedControls()
{
    for (const EffectRow &row : kEffectRows) {
        // The slider sits outside the container, so both are hidden; nothing here shows them
        // again.
        if (row.shown)
            continue;
        (ui->*row.container)->setVisible(false);
        (ui->*row.slider)->setVisible(false);
    }
}

void EffectWindows::setControlEnadled(int group)
{
    if (group != EchoGroup && group != ReverbGroup) {
        qDebug() << "EffectWindows::setControlEnadled Error:" << group;
        return;
    }
    // Rows 8 and 19..21 belong to neither set.
    const bool reverbRows = group == 1;
    for (int row = 0; row <= 18; ++row) {
        if (row == 8)
            continue;
        // Group 1 enables rows 9..18 and disables 0..7; group 0 does the reverse.
        const bool on = row >= 9 ? reverbRows : !reverbRows;
        (ui->*kEffectRows[row].container)->setEnabled(on);
        (ui->*kEffectRows[row].slider)->setEnabled(on);
    }
}
