/*
 * Sets up the music page on the shared channel-page base and links its controls to the music
 * channel's record. A selector change is stored in the record first and then reported by its code,
 * while cut edits go to the shared cut pair. A refresh copies the record back into both selectors,
 * whose slots then find nothing new to send.
 */
#include "MusicWindows.h"
#include "ui_MusicWindows.h"

#include "AllData.h"
#include "CutPair.h"
#include "LabelText.h"
#include "Protocol.h"

#include <QCursor>
#include <QEvent>

using Texts::labelText;

namespace {

const ChannelPageTraits kMusicPage = {
    "MusicWindows", "Show/musicwindows",
    {243, 192, 226, 209, 274},
    Channel::Music, Record::Music, 7,
    {false, true, true},
    true,
    "0", "180", "label_Loudne"};

const CutPairTraits kMusicCuts = {
    Code::LowCut, Code::HighCut, CutPair::hzText,
    20, 20000, false, // chart limits of the high-pass handle; the low-pass keeps its own
    CutTypes::OffAtEnds, CutRules::Pattern};

} // namespace

MusicWindows::MusicWindows(QWidget *parent)
    : PhasedChannelPage(kMusicPage, parent), ui(new Ui_MusicWindows)
{
    ui->setupUi(this);
    initUi();
    initConnect();
    addCutPair(kMusicCuts, {ui->horizontalSlider_Lcut, ui->lineEdit_LCut, &record().lowCut},
               {ui->horizontalSlider_Hcut, ui->lineEdit_HCut, &record().highCut});
    // The gain selector is only hidden: it still gets its text and its stored value, and its slot
    // still works.
    ui->label_MusInputGain->setVisible(false);
    ui->comboBox_MusInputGain->setVisible(false);
}

MusicWindows::~MusicWindows()
{
    delete ui;
}

void MusicWindows::setText()
{
    PhasedChannelPage::setText();
    ui->groupBox_MusInput->setTitle(labelText("音乐输入"));
    ui->label_MusInput->setText(labelText("音乐输入口："));
    ui->label_MusInputGain->setText(labelText("音乐输入增益："));
    ui->label_Lcut->setText(labelText("音乐高通"));
    ui->label_Hcut->setText(labelText("音乐低通"));
}

void MusicWindows::on_comboBox_MusInput_currentIndexChanged(int index)
{
    ChannelParam &rec = record();
    // The selector counts from 0 and the record from 1: choosing the second item gives index 1,
    // stored as 2. If the record already holds 2, nothing is sent.
    if (!acceptInput || index < 0 || rec.inputSelect == index + 1)
        return;
    rec.inputSelect = static_cast<uint8_t>(index + 1);
    sendDataChange(pageTraits().channel, Code::InputSelect, -1);
}

void MusicWindows::on_comboBox_MusInputGain_currentIndexChanged(int index)
{
    ChannelParam &rec = record();
    // Unlike the input choice, the gain is stored as the plain index, with no shift by one.
    if (!acceptInput || index < 0 || rec.inputGain == index)
        return;
    rec.inputGain = static_cast<uint8_t>(index);
    sendDataChange(pageTraits().channel, Code::InputGain, -1);
}

void MusicWindows::on_horizontalSlider_Lcut_valueChanged(int value) { shownCuts().sliderMoved(CutPair::Low, value); }
void MusicWindows::on_horizontalSlider_Hcut_valueChanged(int value) { shownCuts().sliderMoved(CutPair::High, value); }
void MusicWindows::on_lineEdit_LCut_editingFinished() { shownCuts().typed(CutPair::Low); }
void MusicWindows::on_lineEdit_HCut_editingFinished() { shownCuts().typed(CutPair::High); }

void MusicWindows::refreshOwnControls()
{
    const ChannelParam &rec = record();
    // A stored choice outside the lists leaves the selector without a current item.
    ui->comboBox_MusInput->setCurrentIndex(rec.inputSelect - 1);
    ui->comboBox_MusInputGain->setCurrentIndex(rec.inputGain);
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
        // The window is one pixel wider towards higher coordinates. After a press at (100, 100), a
        // release at (105, 96) is near, but one at (106, 100) or (95, 100) is not.
        const bool near = now.x() >= pressPos.x() - 4 && now.x() <= pressPos.x() + 5
                          && now.y() >= pressPos.y() - 4 && now.y() <= pressPos.y() + 5;
        // QObject's own filter returns false, which lets the release travel on; true stops it
        // here.
        return near ? QObject::eventFilter(watched, event) : true;
    }
    return false;
}
