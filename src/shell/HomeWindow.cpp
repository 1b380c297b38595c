/*
 * Shows one tab page per channel and three volume rows, and keeps them in step with the shared
 * block AllData::params. An edit in a row is limited, stored in the block, written back to both
 * widgets and then announced through sigDataChange, which also carries the pages' own changes.
 * updateData goes the other way, from the block to the widgets. acceptInput guards both paths: it
 * is 0 while code sets widgets, so the signals this causes are not taken for user input.
 */
#include "HomeWindow.h"
#include "ui_HomeWindow.h"

#include "AllData.h"
#include "Protocol.h"
#include "ShellShared.h"

#include <iterator>

namespace {

// Upper limit for a typed volume; the record's own maxVolume can lower it further.
constexpr int kMaxLevel = 80;

using Shell::labelText;

// Tab titles by index, then the three volume labels carry the first three.
const char *const kTabTitles[] = {"音乐", "麦克风", "效果", "中置", "超低", "环绕", "主输出"};

} // namespace

HomeWindow::HomeWindow(QWidget *parent) : QWidget(parent), ui(new Ui_HomeWindow)
{
    ui->setupUi(this);
    connectPages();
    // acceptInput is still 0, so this tab change refreshes nothing.
    ui->tabWidget->setCurrentIndex(0);
    // The first page is filled directly instead. Volume edits are ignored until updateData sets
    // acceptInput to 1.
    ui->widget_Mus->updateData();
    ui->tabWidget->setDocumentMode(true);
}

HomeWindow::~HomeWindow()
{
    delete ui;
}

HomeWindow::VolumeRow HomeWindow::volumeRow(int row) const
{
    // Record indexes and channel numbers differ (music is record 0 but channel 1), so each row
    // carries both.
    const VolumeRow rows[] = {
        {ui->Slider_MusVol, ui->lineEdit_MusVol, Record::Music, Channel::Music},
        {ui->Slider_MicVol, ui->lineEdit_MicVol, Record::Microphone, Channel::Microphone},
        {ui->Slider_EffVol, ui->lineEdit_EffVol, Record::Effect, Channel::Effect},
    };
    // showVolume tests for the null slider. sliderMoved and volumeTyped use the record index
    // directly and need a row of 0..2.
    if (row < 0 || row >= int(std::size(rows)))
        return {nullptr, nullptr, -1, -1};
    return rows[row];
}

void HomeWindow::connectPages()
{
    const ChannelPage *pages[] = {ui->widget_Mus, ui->widget_Mic, ui->widget_Eff, ui->widget_Cen,
                                  ui->widget_Sub, ui->widget_Sur, ui->widget_Main};
    for (const ChannelPage *page : pages)
        connect(page, &ChannelPage::sigDataChange, this, &HomeWindow::sigDataChange);
}

// Only channel, code and index are filled in, not the new value, so the record must be updated
// before this is called. The code has to fit in 8 signed bits.
void HomeWindow::sendDataChange(int channel, int code, int index)
{
    MessageCtl msg;
    msg.channel = static_cast<int16_t>(channel);
    msg.code = static_cast<int8_t>(code);
    msg.index = static_cast<int32_t>(index);
    emit sigDataChange(msg);
}

void HomeWindow::sliderMoved(int row, int value)
{
    if (!acceptInput)
        return;
    // The setValue below can emit valueChanged and re-enter this method; the zero makes that inner
    // call return at once.
    acceptInput = 0;
    const VolumeRow r = volumeRow(row);
    ChannelParam &rec = AllData::params.channels[r.record];
    if (value < rec.maxVolume) {
        rec.volume = static_cast<uint8_t>(value);
    } else {
        rec.volume = rec.maxVolume;
        // Puts the handle back at the limit: with maxVolume 60, a drag to 70 stores and shows 60.
        r.slider->setValue(rec.maxVolume);
    }
    r.field->setText(QString::number(rec.volume));
    acceptInput = 1;
    sendDataChange(r.channel, Code::Level, -1);
}

void HomeWindow::volumeTyped(int row)
{
    if (!acceptInput)
        return;
    const VolumeRow r = volumeRow(row);
    ChannelParam &rec = AllData::params.channels[r.record];
    bool ok = false;
    int value = r.field->text().toInt(&ok, 10);
    // Empty or non-numeric text counts as volume 0.
    if (!ok)
        value = 0;
    value = qBound(0, value, kMaxLevel);
    // With maxVolume 70, a typed 95 becomes 80 and then 70.
    value = qMin(value, int(rec.maxVolume));
    rec.volume = static_cast<uint8_t>(value);
    acceptInput = 0;
    r.slider->setValue(rec.volume);
    r.field->setText(QString::number(rec.volume));
    acceptInput = 1;
    sendDataChange(r.channel, Code::Level, -1);
}

// Does not touch acceptInput: the caller must have set it to 0, or a changed slider would come
// back through sliderMoved as an edit.
void HomeWindow::showVolume(int row)
{
    const VolumeRow r = volumeRow(row);
    if (!r.slider)
        return;
    const ChannelParam &rec = AllData::params.channels[r.record];
    r.slider->setValue(rec.volume);
    r.field->setText(QString::number(rec.volume));
}

// Redraws the row from the block; nothing is stored or sent.
void HomeWindow::onSliderValue(int row)
{
    if (!acceptInput)
        return;
    acceptInput = 0;
    showVolume(row);
    acceptInput = 1;
}

// Qt connects these slots by name in setupUi, so renaming a widget in the form without its slot
// breaks the link.
void HomeWindow::on_Slider_MusVol_valueChanged(int value)
{
    sliderMoved(0, value);
}

void HomeWindow::on_Slider_MicVol_valueChanged(int value)
{
    sliderMoved(1, value);
}

void HomeWindow::on_Slider_EffVol_valueChanged(int value)
{
    sliderMoved(2, value);
}

// editingFinished also comes when the field loses focus, so a volume can be sent again unchanged.
void HomeWindow::on_lineEdit_MusVol_editingFinished()
{
    volumeTyped(0);
}

void HomeWindow::on_lineEdit_MicVol_editingFinished()
{
    volumeTyped(1);
}

void HomeWindow::on_lineEdit_EffVol_editingFinished()
{
    volumeTyped(2);
}

// updateData refreshes only the page in front, so a page is brought up to date when its tab is
// opened.
void HomeWindow::on_tabWidget_currentChanged(int index)
{
    if (acceptInput)
        updatePage(index);
}

void HomeWindow::updateData()
{
    acceptInput = 0;
    // Sliders first, then the fields: a volume the device sent above 80
    // shows whole in its field while the slider stops at 80.
    for (int row = 0; row < 3; ++row)
        volumeRow(row).slider->setValue(AllData::params.channels[volumeRow(row).record].volume);
    for (int row = 0; row < 3; ++row) {
        const VolumeRow r = volumeRow(row);
        r.field->setText(QString::number(AllData::params.channels[r.record].volume));
    }
    updatePage(ui->tabWidget->currentIndex());
    acceptInput = 1;
}

void HomeWindow::updatePage(int index)
{
    // The order must match the tabs and kTabTitles. An index of -1, which Qt gives when no tab is
    // current, is ignored.
    ChannelPage *const pages[] = {ui->widget_Mus, ui->widget_Mic, ui->widget_Eff, ui->widget_Cen,
                                  ui->widget_Sub, ui->widget_Sur, ui->widget_Main};
    if (index >= 0 && index < int(std::size(pages)))
        pages[index]->updateData();
}

void HomeWindow::retranslateTabs()
{
    for (int i = 0; i < int(std::size(kTabTitles)); ++i)
        ui->tabWidget->setTabText(i, labelText(kTabTitles[i]));
    ui->label_MusVol->setText(labelText(kTabTitles[0]));
    ui->label_MicVol->setText(labelText(kTabTitles[1]));
    ui->label_EffVol->setText(labelText(kTabTitles[2]));
}

void HomeWindow::changeEvent(QEvent *event)
{
    // Only the language change matters here; the base handler stays out of
    // it, as on the channel pages.
    if (event->type() == QEvent::LanguageChange)
        retranslateTabs();
}

// Changes the shown text only: the block keeps its value, and setText does not emit
// editingFinished.
void HomeWindow::setMusVolText(int value)
{
    ui->lineEdit_MusVol->setText(QString::number(value));
}

void HomeWindow::setMicVolText(int value)
{
    ui->lineEdit_MicVol->setText(QString::number(value));
}

void HomeWindow::setEffVolText(int value)
{
    ui->lineEdit_EffVol->setText(QString::number(value));
}

// Unlike the text setters, this can act as an edit: while acceptInput is 1, a changed value runs
// through sliderMoved and is stored and sent.
void HomeWindow::setMusVolSlider(int value)
{
    ui->Slider_MusVol->setValue(value);
}

void HomeWindow::setMicVolSlider(int value)
{
    ui->Slider_MicVol->setValue(value);
}

void HomeWindow::setEffVolSlider(int value)
{
    ui->Slider_EffVol->setValue(value);
}
