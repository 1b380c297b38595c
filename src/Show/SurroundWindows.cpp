/*
 * Sets up the surround page, whose own controls are four level rows tied to fields of the surround
 * record. Each slot passes its row number to the inherited level handling, which updates the field
 * and reports a change. The inherited refresh already shows these rows, so the page adds no
 * refresh step.
 */
#include "SurroundWindows.h"
#include "ui_SurroundWindows.h"

#include "AllData.h"
#include "LabelText.h"
#include "Protocol.h"

using Texts::labelText;

namespace {

const ChannelPageTraits kTraits = {
    "SurroundWindows", "Show/surroundwindows",
    {302, 257, 287, 272, 327}, // getter lines: slider, gain, freq, Q, button
    Channel::Surround, Record::Surround, 5, // channel, record, band columns
    {true, false, false},
    true,
    "0", "180", "label_Switch"};

} // namespace

SurroundWindows::SurroundWindows(QWidget *parent)
    : OutputPage(kTraits, parent), ui(new Ui_SurroundWindows)
{
    ui->setupUi(this);
    initUi();
    ChannelParam &rec = record();
    // These calls must follow the Level enum, because the slots find a row by its position;
    // swapping two would make a slider write the other's field.
    addLevelRow(ui->horizontalSlider_Main, ui->lineEdit_Main, &rec.surroundMusicSend, Code::MusicSend);
    addLevelRow(ui->horizontalSlider_MusVol, ui->lineEdit_MusVol, &rec.surroundMicSend, Code::MicSend);
    addLevelRow(ui->horizontalSlider_MicVol, ui->lineEdit_MicVol, &rec.surroundEffectSend, Code::EffectSend);
    addLevelRow(ui->horizontalSlider_SurVol, ui->lineEdit_SurVol, &rec.volume, Code::Level);
    initConnect();
    ui->widget_6->hide();
    ui->widget_eq4->hide();
    ui->widget_eq5->hide();
}

SurroundWindows::~SurroundWindows()
{
    // The form object only holds pointers; the widgets are children of the page and are freed by
    // QWidget's destructor.
    delete ui;
}

void SurroundWindows::setText()
{
    OutputPage::setText();
    ui->label_Main->setText(labelText("音乐派送音量："));
    ui->label_MusVol->setText(labelText("麦克风派送音量"));
    ui->label_MicVol->setText(labelText("效果派送音量："));
    ui->label_SurVol->setText(labelText("环绕音量："));
}

void SurroundWindows::on_horizontalSlider_Main_valueChanged(int value) { levelSliderMoved(MusicSend, value); }
void SurroundWindows::on_lineEdit_Main_editingFinished() { levelTyped(MusicSend); }
// Here the names part: moving the MusVol slider edits row 1, MicSend, which is tied to
// surroundMicSend and reports Code::MicSend.
void SurroundWindows::on_horizontalSlider_MusVol_valueChanged(int value) { levelSliderMoved(MicSend, value); }
void SurroundWindows::on_lineEdit_MusVol_editingFinished() { levelTyped(MicSend); }
void SurroundWindows::on_horizontalSlider_MicVol_valueChanged(int value) { levelSliderMoved(EffectSend, value); }
void SurroundWindows::on_lineEdit_MicVol_editingFinished() { levelTyped(EffectSend); }
void SurroundWindows::on_horizontalSlider_SurVol_valueChanged(int value) { levelSliderMoved(SurVol, value); }
void SurroundWindows::on_lineEdit_SurVol_editingFinished() { levelTyped(SurVol); }
