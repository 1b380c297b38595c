#include "MusicWindows.h"
#include "ui_MusicWindows.h"

#include "AllData.h"
#include "ChannelPageCuts.h"
#include "Protocol.h"

#include <QCursor>
#include <QEvent>

namespace {

const ChannelPageTraits kMusicPage = {
    "MusicWindows", "Show/musicwindows",
    {243, 192, 226, 209, 274},
    Channel::Music, Record::Music, 7,
    {false, true, true},
    true,
    "0", "180"};

// 20..20000 Hz; a cut at either end is drawn as none, on both sides.
const CutPairTraits kMusicCuts = {20, 20000, true, true, false};

} // namespace

MusicWindows::MusicWindows(QWidget *parent)
    : PhasedChannelPage(kMusicPage, parent), ui(new Ui_MusicWindows)
{
    ui->setupUi(this);
    initUi();
    initConnect();
    cuts = new CutPair(this, kMusicCuts, ui->horizontalSlider_Lcut, ui->lineEdit_LCut,
                       ui->horizontalSlider_Hcut, ui->lineEdit_HCut, &record().lowCut,
                       &record().highCut);
    ui->label_MusInputGain->setVisible(false);
    ui->comboBox_MusInputGain->setVisible(false);
}

MusicWindows::~MusicWindows()
{
    delete cuts;
    delete ui;
}

void MusicWindows::setText()
{
    ui->label_gain->setText(labelText("增益："));
    ui->label_type->setText(labelText("类型："));
    ui->label_freq->setText(labelText("频率："));
    ui->label_Q->setText(labelText("Q值："));
    ui->groupBox_MusInput->setTitle(labelText("音乐输入"));
    ui->label_MusInput->setText(labelText("音乐输入口："));
    ui->label_MusInputGain->setText(labelText("音乐输入增益："));
    ui->label_Lcut->setText(labelText("音乐高通"));
    ui->label_Loudne->setText(labelText("相位"));
    ui->label_Hcut->setText(labelText("音乐低通"));
    ui->toolButton_reset->setText(labelText("EQ-复位"));
    ui->toolButton_EqSw->setText(labelText("EQ-直通"));
}

void MusicWindows::on_comboBox_MusInput_currentIndexChanged(int index)
{
    ChannelParam &rec = record();
    if (!acceptInput || index < 0 || rec.inputSelect == index + 1)
        return;
    rec.inputSelect = static_cast<uint8_t>(index + 1);
    sendDataChange(pageTraits().channel, Code::InputSelect, -1);
}

void MusicWindows::on_comboBox_MusInputGain_currentIndexChanged(int index)
{
    ChannelParam &rec = record();
    if (!acceptInput || index < 0 || rec.inputGain == index)
        return;
    rec.inputGain = static_cast<uint8_t>(index);
    sendDataChange(pageTraits().channel, Code::InputGain, -1);
}

void MusicWindows::on_horizontalSlider_Lcut_valueChanged(int value)
{
    cuts->lowSliderMoved(value);
}

void MusicWindows::on_horizontalSlider_Hcut_valueChanged(int value)
{
    cuts->highSliderMoved(value);
}

void MusicWindows::on_lineEdit_LCut_editingFinished()
{
    cuts->lowTyped();
}

void MusicWindows::on_lineEdit_HCut_editingFinished()
{
    cuts->highTyped();
}

void MusicWindows::setUpChartCuts()
{
    cuts->setUpChart();
}

void MusicWindows::fillCutCurve(EqCurveParams &curve)
{
    cuts->fillCurve(curve);
}

void MusicWindows::cutHandleDragged(const GEQ_Param &param)
{
    cuts->handleDragged(param);
}

void MusicWindows::refreshOwnControls()
{
    const ChannelParam &rec = record();
    cuts->refresh();
    // A stored choice outside the lists leaves the selector without a current item.
    ui->comboBox_MusInput->setCurrentIndex(rec.inputSelect - 1);
    ui->comboBox_MusInputGain->setCurrentIndex(rec.inputGain);
}

void MusicWindows::setLCutText(int hz)
{
    cuts->setLCutText(hz);
}

void MusicWindows::setHCutText(int hz)
{
    cuts->setHCutText(hz);
}

void MusicWindows::setLCutSlider(int value)
{
    cuts->setLCutSlider(value);
}

void MusicWindows::setHCutSlider(int value)
{
    cuts->setHCutSlider(value);
}

// Installed on no widget: a press is swallowed and its release passes only
// when the cursor came back to within a few pixels of the press.
bool MusicWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        pressPos = QCursor::pos();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint now = QCursor::pos();
        const bool near = now.x() >= pressPos.x() - 4 && now.x() <= pressPos.x() + 5
                          && now.y() >= pressPos.y() - 4 && now.y() <= pressPos.y() + 5;
        return near ? QObject::eventFilter(watched, event) : true;
    }
    return false;
}
