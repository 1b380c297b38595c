/*
 * Builds the main output page from the shared output page: four level rows and two mute switches
 * over one channel record. The constructor creates the widgets, registers each level row with its
 * byte and report code, then connects the switches. Level edits are handed to the base by row
 * name, while mute edits are stored and reported here. A refresh runs the other way, from the
 * record to the switches.
 */
#include "MainOutWindows.h"
#include "ui_MainOutWindows.h"

#include "AllData.h"
#include "LabelText.h"
#include "Protocol.h"
#include "SwitchButton.h"

using Texts::labelText;

namespace {

const ChannelPageTraits kTraits = {
    "MainOutWindows", "Show/mainoutwindows",
    {312, 267, 297, 282, 337}, // getter lines: slider, gain, freq, Q, button
    Channel::MainOutput, Record::MainOutput, 5, // channel, record, band columns
    {true, false, false},
    true,
    "0", "180", "label_Switch"};

} // namespace

MainOutWindows::MainOutWindows(QWidget *parent)
    : OutputPage(kTraits, parent), ui(new Ui_MainOutWindows)
{
    // The base constructor has already run without any form widgets, so everything that touches
    // one has to follow this call.
    ui->setupUi(this);
    initUi();
    ui->widget_Switch_LeftMute->setText(QStringLiteral("OFF"), QStringLiteral("NO"));
    ui->widget_Switch_RightMute->setText(QStringLiteral("OFF"), QStringLiteral("NO"));
    ChannelParam &rec = record();
    addLevelRow(ui->horizontalSlider_Main, ui->lineEdit_Main, &rec.mainVolume, Code::Level);
    addLevelRow(ui->horizontalSlider_MusVol, ui->lineEdit_MusVol, &rec.mainMusicSend, Code::MusicSend);
    addLevelRow(ui->horizontalSlider_MicVol, ui->lineEdit_MicVol, &rec.mainMicSend, Code::MicSend);
    addLevelRow(ui->horizontalSlider_EffVol, ui->lineEdit_EffVol, &rec.mainEffectSend, Code::EffectSend);
    initConnect();
    connect(ui->widget_Switch_LeftMute, &SwitchButton::checkedChanged, this,
            &MainOutWindows::CheckedLeftMute_slot);
    connect(ui->widget_Switch_RightMute, &SwitchButton::checkedChanged, this,
            &MainOutWindows::CheckedRightMute_slot);
    ui->widget_6->hide();
    ui->widget_10->hide();
    ui->widget_11->hide();
}

MainOutWindows::~MainOutWindows()
{
    // Frees only the struct of pointers; the widgets are children of the page and go with it.
    delete ui;
}

void MainOutWindows::setText()
{
    OutputPage::setText();
    ui->label_Main->setText(labelText("主输出音量："));
    ui->label_MusVol->setText(labelText("音乐派送音量"));
    ui->label_MicVol->setText(labelText("麦克风派送音量："));
    ui->label_EffVol->setText(labelText("效果派送音量："));
    ui->label_Switch_LeftMute->setText(labelText("左静音"));
    ui->label_Switch_RightMute->setText(labelText("右静音"));
}

void MainOutWindows::takeMute(quint8 &field, qint8 code, bool on)
{
    // A switch set by the program while the flag is clear must neither alter the record nor send a
    // report.
    if (!acceptInput)
        return;
    // The field is a reference into the record, so the new state is stored before the change is
    // reported.
    field = on ? Mute::On : Mute::Off;
    sendDataChange(kTraits.channel, code, -1);
}

void MainOutWindows::CheckedLeftMute_slot(bool on) { takeMute(record().leftMute, Code::LeftMute, on); }
void MainOutWindows::CheckedRightMute_slot(bool on) { takeMute(record().rightMute, Code::RightMute, on); }

void MainOutWindows::refreshPhase()
{
    OutputPage::refreshPhase();
    const ChannelParam &rec = record();
    ui->widget_Switch_LeftMute->ChangeBug();
    // Any non-zero byte shows as muted. If setChecked raises checkedChanged, takeMute stores and
    // reports it unless acceptInput is clear.
    ui->widget_Switch_LeftMute->setChecked(rec.leftMute != 0);
    ui->widget_Switch_RightMute->ChangeBug();
    ui->widget_Switch_RightMute->setChecked(rec.rightMute != 0);
}

// These names follow Qt's on_object_signal pattern, which setupUi matches against the form's
// object names, so renaming a slot or a widget can drop a connection without a compile error.
void MainOutWindows::on_horizontalSlider_Main_valueChanged(int value) { levelSliderMoved(Main, value); }
void MainOutWindows::on_lineEdit_Main_editingFinished() { levelTyped(Main); }
void MainOutWindows::on_horizontalSlider_MusVol_valueChanged(int value) { levelSliderMoved(MusVol, value); }
void MainOutWindows::on_lineEdit_MusVol_editingFinished() { levelTyped(MusVol); }
void MainOutWindows::on_horizontalSlider_MicVol_valueChanged(int value) { levelSliderMoved(MicVol, value); }
void MainOutWindows::on_lineEdit_MicVol_editingFinished() { levelTyped(MicVol); }
void MainOutWindows::on_horizontalSlider_EffVol_valueChanged(int value) { levelSliderMoved(EffVol, value); }
void MainOutWindows::on_lineEdit_EffVol_editingFinished() { levelTyped(EffVol); }
