/*
 * Sets up the microphone page on the shared channel-page base from two constant tables. Its slots
 * either pass a cut edit to the shared cut pair or write the feedback mode into the channel record
 * and report it. A refresh runs the other way, from record to selector.
 */
#include "MicroPhoneWindows.h"
#include "ui_MicroPhoneWindows.h"

#include "AllData.h"
#include "CutPair.h"
#include "LabelText.h"
#include "Protocol.h"

using Texts::labelText;

namespace {

const ChannelPageTraits kMicPage = {
    "MicroPhoneWindows", "Show/microphonewindows",
    {341, 290, 324, 307, 372},
    Channel::Microphone, Record::Microphone, 7,
    {true, false, true},
    true,
    "0", "180", "label_Switch"};

const CutPairTraits kMicCuts = {
    Code::LowCut, Code::HighCut, CutPair::hzText,
    20, 20000, false, // chart limits of the high-pass handle; the low-pass keeps its own
    CutTypes::OffAtEnds, CutRules::Pattern};

} // namespace

MicroPhoneWindows::MicroPhoneWindows(QWidget *parent)
    : PhasedChannelPage(kMicPage, parent), ui(new Ui_MicroPhoneWindows)
{
    // Creates the widgets behind the ui pointers, so it has to come before they are handed to the
    // cut pair below.
    ui->setupUi(this);
    initUi();
    initConnect();
    addCutPair(kMicCuts, {ui->horizontalSlider_Lcut, ui->lineEdit_LCut, &record().lowCut},
               {ui->horizontalSlider_Hcut, ui->lineEdit_HCut, &record().highCut});
}

MicroPhoneWindows::~MicroPhoneWindows()
{
    delete ui;
}

void MicroPhoneWindows::setText()
{
    PhasedChannelPage::setText();
    ui->label_Lcut->setText(labelText("麦克风高通"));
    ui->label_Hcut->setText(labelText("麦克风低通"));
    ui->label_MicMF->setText(labelText("MIC FBX 模式："));
}

void MicroPhoneWindows::on_comboBox_MicMF_currentIndexChanged(int index)
{
    ChannelParam &rec = record();
    // Nothing is sent while input is not accepted, when the box has no current item (-1), or when
    // the record already holds this mode. The last test also keeps a refresh from reporting the
    // stored mode back.
    if (!acceptInput || index < 0 || rec.fbeMode == index)
        return;
    rec.fbeMode = static_cast<uint8_t>(index);
    sendDataChange(pageTraits().channel, Code::FeedbackMode, -1);
}

void MicroPhoneWindows::on_horizontalSlider_Lcut_valueChanged(int value) { shownCuts().sliderMoved(CutPair::Low, value); }
void MicroPhoneWindows::on_lineEdit_LCut_editingFinished() { shownCuts().typed(CutPair::Low); }
void MicroPhoneWindows::on_horizontalSlider_Hcut_valueChanged(int value) { shownCuts().sliderMoved(CutPair::High, value); }
void MicroPhoneWindows::on_lineEdit_HCut_editingFinished() { shownCuts().typed(CutPair::High); }

void MicroPhoneWindows::refreshOwnControls()
{
    ui->comboBox_MicMF->setCurrentIndex(record().fbeMode);
}
