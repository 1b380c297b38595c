/*
 * Sets up the centre channel's page by handing the shared page code a table of traits and four
 * level rows, each made of a slider, an edit, a model field and a command code. User input arrives
 * in the small slots at the end, which pass only a row number on to the base class. The form must
 * be built first, then the base set-up, then the rows, then the connections.
 */
#include "CenterWindows.h"
#include "ui_CenterWindows.h"

#include "AllData.h"
#include "LabelText.h"
#include "Protocol.h"

using Texts::labelText;

namespace {

const ChannelPageTraits kTraits = {
    "CenterWindows", "Show/centerwindows",
    {298, 253, 283, 268, 323}, // getter lines: slider, gain, freq, Q, button
    Channel::Centre, Record::Centre, 5, // channel, record, band columns
    {true, false, false},
    true,
    "0°", "180°", "label_Phase"};

} // namespace

CenterWindows::CenterWindows(QWidget *parent)
    : OutputPage(kTraits, parent), ui(new Ui_CenterWindows)
{
    ui->setupUi(this);
    initUi();
    // The sends into the centre are fields of the input records, yet they go
    // out as centre commands.
    ChannelParam *records = AllData::params.channels;
    // Rows are added in the order of enum Level, because the slots name a row by that value; a new
    // row needs the same place in both.
    addLevelRow(ui->horizontalSlider_CenToMus, ui->lineEdit_CenToMus, &records[Record::Music].centreSend,
                Code::MusicSend);
    addLevelRow(ui->horizontalSlider_CenToMic, ui->lineEdit_CenToMic, &records[Record::Microphone].centreSend,
                Code::MicSend);
    addLevelRow(ui->horizontalSlider_CenToEff, ui->lineEdit_CenToEff, &records[Record::Effect].centreSend,
                Code::EffectSend);
    addLevelRow(ui->horizontalSlider_Cen, ui->lineEdit_Cen, &record().volume, Code::Level);
    initConnect();
    ui->label_Phase->hide();
    ui->widget_Switch->hide();
    // Hidden, not removed: the page has five band columns and the base set-up looks up the widgets
    // of each by name.
    ui->widget_eq4->hide();
    ui->widget_eq5->hide();
}

CenterWindows::~CenterWindows()
{
    // Needs the complete form type, which the header only declares. The widgets themselves belong
    // to the page and go with it.
    delete ui;
}

void CenterWindows::setText()
{
    OutputPage::setText();
    ui->label_CenToMus->setText(labelText("派送到音乐音量："));
    ui->label_CenToMic->setText(labelText("派送到麦克风音量："));
    ui->label_CenToEff->setText(labelText("派送到效果音量："));
    ui->label_Cen->setText(labelText("中置音量："));
}

// setupUi() connects these slots by name, so renaming one, or its widget in the form, breaks the
// link without a compile error.
void CenterWindows::on_horizontalSlider_CenToMus_valueChanged(int value) { levelSliderMoved(CenToMus, value); }
void CenterWindows::on_horizontalSlider_CenToMic_valueChanged(int value) { levelSliderMoved(CenToMic, value); }
void CenterWindows::on_horizontalSlider_CenToEff_valueChanged(int value) { levelSliderMoved(CenToEff, value); }
void CenterWindows::on_lineEdit_CenToMus_editingFinished() { levelTyped(CenToMus); }
void CenterWindows::on_lineEdit_CenToMic_editingFinished() { levelTyped(CenToMic); }
void CenterWindows::on_lineEdit_CenToEff_editingFinished() { levelTyped(CenToEff); }
void CenterWindows::on_horizontalSlider_Cen_valueChanged(int value) { levelSliderMoved(Cen, value); }
void CenterWindows::on_lineEdit_Cen_editingFinished() { levelTyped(Cen); }
