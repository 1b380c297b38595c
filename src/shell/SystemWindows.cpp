/*
 * Runs the page that sets a maximum and a power-on volume for music, microphone and effect. A
 * moved slider or a finished text entry is written to the shared parameter block, mirrored in its
 * partner widget and announced through sigDataChange. The message names only channel and code, so
 * the block has to be up to date before it is emitted. Two limits are kept on each edit: the
 * power-on volume, and after a change of maximum also the current volume, stay at or below the
 * maximum. The busy flag stops widgets set by code from being taken for user input.
 */
#include "SystemWindows.h"
#include "ui_SystemWindows.h"

#include "AllData.h"
#include "Protocol.h"
#include "ShellShared.h"

#include <QIntValidator>
#include <QSignalMapper>

#include <iterator>

namespace {

// Rows 0 to 2 are the maximum volumes and rows 3 to 5 the power-on volumes, in the same channel
// order. Row arithmetic such as row + 3 and row % 3 depends on this layout.
constexpr int kRows = 6;
constexpr int kMaxLevel = 80;
using Shell::labelText;

// Row r (and r + 3) belongs to this channel and record.
struct RowChannel
{
    int channel;
    int record;
};
const RowChannel kRowChannels[] = {{Channel::Music, Record::Music},
                                   {Channel::Microphone, Record::Microphone},
                                   {Channel::Effect, Record::Effect}};

RowChannel channelOfRow(int row)
{
    // Row 4 gives 4 % 3 = 1, the microphone, the same as row 1.
    return kRowChannels[row % 3];
}

bool isMaximumRow(int row)
{
    return row < 3;
}

// The hidden mute and lock buttons: a two-rule style by colour set.
struct ButtonColours
{
    const char *border;
    const char *stops[4];
    // Used for the background under the pointer; the border colour has no hover variant.
    const char *hoverStops[4];
};

const ButtonColours kBlue = {
    "rgb(41, 41, 252)",
    {"rgba(199, 199, 252, 255)", "rgba(132, 132, 248, 255)", "rgba(93, 93, 247, 255)",
     "rgba(196, 196, 252, 255)"},
    {"rgba(204, 204, 255, 255)", "rgba(145, 145, 255, 255)", "rgba(105, 105, 255, 255)",
     "rgba(202, 202, 255, 255)"}};
const ButtonColours kGold = {
    "rgb(155, 133, 21)",
    {"rgba(73, 61, 2, 255)", "rgba(137, 116, 4, 255)", "rgba(155, 133, 21, 255)",
     "rgba(73, 61, 2, 255)"},
    {"rgba(93, 81, 22, 255)", "rgba(137, 116, 4, 255)", "rgba(155, 133, 21, 255)",
     "rgba(93, 81, 22, 255)"}};
const ButtonColours kLight = {
    "rgb(184, 183, 201)",
    {"rgba(229, 229, 236, 255)", "rgba(203, 202, 216, 255)", "rgba(184, 183, 201, 255)",
     "rgba(229, 229, 236, 255)"},
    {"rgba(247, 247, 255, 255)", "rgba(203, 202, 216, 255)", "rgba(184, 183, 201, 255)",
     "rgba(247, 247, 255, 255)"}};
const ButtonColours kDark = {
    "rgb(58, 53, 50)",
    {"rgba(34, 29, 26, 255)", "rgba(60, 57, 48, 255)", "rgba(69, 67, 55, 255)",
     "rgba(34, 29, 26, 255)"},
    {"rgba(54, 49, 46, 255)", "rgba(60, 57, 48, 255)", "rgba(69, 67, 55, 255)",
     "rgba(54, 49, 46, 255)"}};

QString gradient(const char *const stops[4])
{
    // The middle stops lie almost together, which draws a sharp edge just above half height
    // instead of a smooth blend. The four-argument arg() fills all places in one pass.
    return QStringLiteral("qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                          "stop:0.460674 %2, stop:0.47191 %3, stop:1 %4)")
        .arg(QLatin1String(stops[0]), QLatin1String(stops[1]), QLatin1String(stops[2]),
             QLatin1String(stops[3]));
}

QString buttonStyle(const ButtonColours &c)
{
    return QStringLiteral("QToolButton{border:1px solid %1;border-radius:2px;background-color:%2;}"
                          "QToolButton:hover{border-radius:2px;background-color:%3;}")
        .arg(QLatin1String(c.border), gradient(c.stops), gradient(c.hoverStops));
}

// Style of a hidden button by its state (on, off) and the skin 0 or 1.
void styleButton(QToolButton *button, bool on, const ButtonColours *const onColours[2],
                 const ButtonColours *const offColours[2])
{
    // Other skin values leave the button's style unchanged and never index the two-element arrays.
    if (AllData::skin != 0 && AllData::skin != 1)
        return;
    button->setStyleSheet(buttonStyle(on ? *onColours[AllData::skin] : *offColours[AllData::skin]));
}

} // namespace

SystemWindows::SystemWindows(QWidget *parent) : QWidget(parent), ui(new Ui_SystemWindows)
{
    ui->setupUi(this);
    // Cleared before the sliders are connected, since all_Slider_slot tests it on its first call.
    busy = 0;
    ui->toolButton_lock->hide();

    mapper = new QSignalMapper(this);
    for (int row = 0; row < kRows; ++row) {
        mapSlider(numToSlider(row), mapper, row);
        QLineEdit *field = numToLineEdit(row);
        // The field is the context object, so the connection ends with it. The row is captured by
        // value because the loop variable is gone when the lambda runs.
        connect(field, &QLineEdit::editingFinished, field, [this, row] { onLineEditValue(row); });
    }
    connect(mapper, SIGNAL(mapped(int)), this, SLOT(all_Slider_slot(int)));

    auto *validator = new QIntValidator(this);
    // The range is wider than the allowed level on purpose of the signal: QLineEdit reports
    // editingFinished only for acceptable text. An entry of 120 therefore still reaches
    // onLineEditValue, which cuts it to 80.
    validator->setRange(0, 99999);
    for (int row = 0; row < kRows; ++row)
        numToLineEdit(row)->setValidator(validator);

    ui->widget_System->hide();
    ui->widget_Skin->hide();
}

SystemWindows::~SystemWindows()
{
    // The form object is not a QObject child, so the page has to free it; the widgets it points to
    // belong to the page.
    delete ui;
}

DSlider *SystemWindows::numToSlider(int row) const
{
    // The order must match numToLineEdit and the row layout above. A row outside 0 to 5 falls back
    // to row 0 instead of reading past the array.
    DSlider *const sliders[] = {ui->H_Slider_MusMaxVol,  ui->H_Slider_MicMaxVol,
                                ui->H_Slider_EffMaxVol,  ui->H_Slider_MusInitVol,
                                ui->H_Slider_MicInitVol, ui->H_Slider_EffInitVol};
    return sliders[row >= 1 && row < kRows ? row : 0];
}

QLineEdit *SystemWindows::numToLineEdit(int row) const
{
    QLineEdit *const fields[] = {ui->lineEdit_MusMaxVol_V,  ui->lineEdit_MicMaxVol_V,
                                 ui->lineEdit_EffMaxVol_V,  ui->lineEdit_MusInitVol_V,
                                 ui->lineEdit_MicInitVol_V, ui->lineEdit_EffInitVol_V};
    return fields[row >= 1 && row < kRows ? row : 0];
}

void SystemWindows::mapSlider(DSlider *slider, QSignalMapper *signalMapper, int row)
{
    // The mapper replaces the slider's new value with its row number, so all_Slider_slot reads the
    // value back from the slider.
    signalMapper->setMapping(slider, row);
    connect(slider, SIGNAL(valueChanged(int)), signalMapper, SLOT(map()));
}

void SystemWindows::sendDataChange(int channel, int code, int index)
{
    MessageCtl msg;
    msg.channel = static_cast<int16_t>(channel);
    msg.code = static_cast<int8_t>(code);
    msg.index = static_cast<int32_t>(index);
    emit sigDataChange(msg);
}

// Brings the power-on and current volume down to a new maximum, then reports the maximum itself.
// With a maximum of 50, a power-on volume of 60 and a volume of 70 both become 50, and
// PowerOnVolume, Level and MaxVolume go out in that order. Raising the maximum sends only
// MaxVolume. Callers store the maximum and set busy first, or moving the power-on slider here
// would re-enter all_Slider_slot.
void SystemWindows::maximumLowered(int row, int value)
{
    const RowChannel rc = channelOfRow(row);
    ChannelParam &rec = AllData::params.channels[rc.record];
    if (rec.powerOnVolume > value) {
        rec.powerOnVolume = static_cast<uint8_t>(value);
        numToSlider(row + 3)->setValue(value);
        numToLineEdit(row + 3)->setText(QString::number(value));
        sendDataChange(rc.channel, Code::PowerOnVolume, -1);
    }
    // The device is told of the lowered master volume as the home page's
    // slider would tell it, before the maximum: otherwise it plays on above
    // the maximum the panel shows, and a reconnect brings that back.
    if (rec.volume > value) {
        rec.volume = static_cast<uint8_t>(value);
        emit sigSliderValue(row);
        sendDataChange(rc.channel, Code::Level, -1);
    }
    sendDataChange(rc.channel, Code::MaxVolume, -1);
}

void SystemWindows::setPowerOnRow(int row, int value)
{
    const RowChannel rc = channelOfRow(row);
    ChannelParam &rec = AllData::params.channels[rc.record];
    // A request of 70 under a maximum of 50 is stored and shown as 50. The slider is left to the
    // caller.
    rec.powerOnVolume = static_cast<uint8_t>(qMin(value, int(rec.maxVolume)));
    numToLineEdit(row)->setText(QString::number(rec.powerOnVolume));
}

void SystemWindows::all_Slider_slot(int row)
{
    if (busy)
        return;
    const int value = numToSlider(row)->value();
    busy = 1;
    const RowChannel rc = channelOfRow(row);
    ChannelParam &rec = AllData::params.channels[rc.record];
    if (isMaximumRow(row)) {
        rec.maxVolume = static_cast<uint8_t>(value);
        numToLineEdit(row)->setText(QString::number(value));
        maximumLowered(row, value);
    } else {
        setPowerOnRow(row, value);
        // Pulls the handle back to the limit that setPowerOnRow applied; busy keeps this move from
        // sending a second message.
        if (value > rec.maxVolume)
            numToSlider(row)->setValue(rec.maxVolume);
        sendDataChange(rc.channel, Code::PowerOnVolume, -1);
    }
    busy = 0;
}

void SystemWindows::onLineEditValue(int row)
{
    if (busy)
        return;
    bool ok = false;
    int value = numToLineEdit(row)->text().toInt(&ok, 10);
    // Text that is not a number counts as 0.
    if (!ok)
        value = 0;
    busy = 1;
    // Bounded before the casts to uint8_t, where 300 would otherwise wrap to 44.
    value = qBound(0, value, kMaxLevel);
    const RowChannel rc = channelOfRow(row);
    ChannelParam &rec = AllData::params.channels[rc.record];
    if (isMaximumRow(row)) {
        rec.maxVolume = static_cast<uint8_t>(value);
        numToLineEdit(row)->setText(QString::number(value));
        numToSlider(row)->setValue(value);
        maximumLowered(row, value);
    } else {
        setPowerOnRow(row, value);
        // Takes the stored value rather than the typed one, since the maximum may have cut it.
        numToSlider(row)->setValue(rec.powerOnVolume);
        sendDataChange(rc.channel, Code::PowerOnVolume, -1);
    }
    busy = 0;
}

void SystemWindows::updateData()
{
    // Without the flag, each setValue would run all_Slider_slot, which would write to the
    // parameters and send the values out as if the user had changed them.
    busy = 1;
    const int values[kRows] = {
        AllData::params.channels[Record::Music].maxVolume,
        AllData::params.channels[Record::Microphone].maxVolume,
        AllData::params.channels[Record::Effect].maxVolume,
        AllData::params.channels[Record::Music].powerOnVolume,
        AllData::params.channels[Record::Microphone].powerOnVolume,
        AllData::params.channels[Record::Effect].powerOnVolume};
    for (int row = 0; row < kRows; ++row)
        numToSlider(row)->setValue(values[row]);
    for (int row = 0; row < kRows; ++row)
        numToLineEdit(row)->setText(QString::number(values[row]));
    busy = 0;
}

void SystemWindows::changeEvent(QEvent *event)
{
    // Only the language change matters here; the base handler stays out of
    // it, as on the channel pages.
    if (event->type() == QEvent::LanguageChange)
        setText();
}

void SystemWindows::setText()
{
    ui->label_Vol->setText(labelText("音量管理"));
    ui->label_MusMaxVol_N->setText(labelText("音乐最大音量:"));
    ui->label_MicMaxVol_N->setText(labelText("话筒最大音量:"));
    ui->label_EffMaxVol_N->setText(labelText("效果最大音量:"));
    ui->label_MusInitVol_N->setText(labelText("音乐开机音量:"));
    ui->label_MicInitVol_N->setText(labelText("话筒开机音量:"));
    ui->label_EffInitVol_N->setText(labelText("效果开机音量:"));
    ui->label_set->setText(labelText("设置"));
    ui->toolButton_mute->setText(labelText("静音"));
    ui->toolButton_lock->setText(labelText("面板锁"));
    ui->label_Skin->setText(labelText("皮肤切换"));
    ui->toolButton_RestoreFactory->setText(labelText("恢复出厂设置"));
    if (AllData::skin == 0)
        ui->toolButton_Skin->setText(labelText("日间"));
    else if (AllData::skin == 1)
        ui->toolButton_Skin->setText(labelText("夜间"));
}

// The four buttons below sit in rows the constructor hides for good.

void SystemWindows::on_toolButton_RestoreFactory_clicked()
{
}

void SystemWindows::on_toolButton_mute_clicked()
{
    // Any non-zero value counts as on and is switched to 0, so the result is exactly 0 or 0xFF.
    AllData::params.mute = AllData::params.mute == 0 ? 0xFF : 0;
    static const ButtonColours *const on[2] = {&kBlue, &kGold};
    static const ButtonColours *const off[2] = {&kLight, &kDark};
    styleButton(ui->toolButton_mute, AllData::params.mute == 0xFF, on, off);
}

void SystemWindows::on_toolButton_lock_clicked()
{
    AllData::params.panelLock = AllData::params.panelLock == 0 ? 0xFF : 0;
    // The colour pairs are the reverse of the mute button's: a set lock looks plain and an open
    // one coloured.
    static const ButtonColours *const on[2] = {&kLight, &kDark};
    static const ButtonColours *const off[2] = {&kBlue, &kGold};
    styleButton(ui->toolButton_lock, AllData::params.panelLock == 0xFF, on, off);
}

void SystemWindows::on_toolButton_Skin_clicked()
{
    // The else matters: two separate tests would turn 0 into 1 and straight back.
    if (AllData::skin == 0)
        AllData::skin = 1;
    else if (AllData::skin == 1)
        AllData::skin = 0;
    // Saved as two characters, "00" or "01". The new skin is set and stored before the signal, so
    // receivers already find it in AllData.
    AllData::writeConfig(QString::fromLatin1(Shell::SettingsFile), QStringLiteral("SKIN"),
                         QStringLiteral("0") + QString::number(AllData::skin, 16));
    emit sigUpSkin();
}
