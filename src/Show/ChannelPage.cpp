/*
 * Keeps three things in step for an equaliser page: the channel's record in AllData::params, the
 * form's widgets and the chart. An edit from a widget or a drag on the chart is turned into the
 * step the device stores, written to the record, shown everywhere and reported by one signal;
 * updateData() goes the other way, from record to screen, and reports nothing. The flag
 * acceptInput separates the two directions, since setting a widget fires the same signals as a
 * user does. A derived page builds its form, then calls initUi(), then initConnect().
 */
#include "ChannelPage.h"

#include "AllData.h"
#include "Chartview.h"
#include "DSlider.h"
#include "InputPause.h"
#include "LabelText.h"
#include "Protocol.h"
#include "StyleSheet.h"
#include "SwitchButton.h"

#include <QBitArray>
#include <QDebug>
#include <QDoubleValidator>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using Texts::labelText;

namespace {

// The two type styles differ only in alpha, 100 for off and 255 for lit.
const char *const kTypeStyleOff =
    "QToolButton{    background-color: rgba(138, 177, 62 , 100);    border: 0px;    border-radius:5px;}";
const char *const kTypeStyleOn =
    "QToolButton{    background-color: rgba(138, 177, 62 , 255);    border: 0px;    border-radius:5px;}";

const char *const kBypassedStyle =
    "QToolButton {    border:1px solid rgb(41, 41, 252);    border-radius:2px;    background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgba(199, 199, 252, 255), stop:0.460674 "
    "rgba(132, 132, 248, 255), stop:0.47191 rgba(93, 93, 247, 255), stop:1 rgba(196, 196, 252, 255));}"
    "QToolButton:hover {    border-radius:2px;    background-color: qlineargradient(spread:pad, x1:0, y1:0, "
    "x2:0, y2:1, stop:0 rgba(204, 204, 255, 255), stop:0.460674 rgba(145, 145, 255, 255), stop:0.47191 "
    "rgba(105, 105, 255, 255), stop:1 rgba(202, 202, 255, 255));}";
const char *const kActiveStyle =
    "QToolButton {    border:1px solid rgb(184, 183, 201);    border-radius:2px;    background-color: "
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgba(229, 229, 236, 255), stop:0.460674 "
    "rgba(203, 202, 216, 255), stop:0.47191 rgba(184, 183, 201, 255), stop:1 rgba(229, 229, 236, 255));}"
    "QToolButton:hover{    border-radius:2px;    background-color: qlineargradient(spread:pad, x1:0, y1:0, "
    "x2:0, y2:1, stop:0 rgba(247, 247, 255, 255), stop:0.460674 rgba(203, 202, 216, 255), stop:0.47191 "
    "rgba(184, 183, 201, 255), stop:1 rgba(247, 247, 255, 255));}";

// The order is the stored band type: 0, 1, 2. initUi() appends the buttons in this order, so a
// button's number is 3 * band + type.
const char *const kTypeNames[3] = {"toolButton_p", "toolButton_LS", "toolButton_HS"};

// The equaliser's column labels and their texts in context "QLabel".
struct SharedText
{
    const char *object;
    const char *text;
};
const SharedText kSharedLabels[] = {
    {"label_gain", QT_TRANSLATE_NOOP("QLabel", "增益：")},
    {"label_type", QT_TRANSLATE_NOOP("QLabel", "类型：")},
    {"label_freq", QT_TRANSLATE_NOOP("QLabel", "频率：")},
    {"label_Q", QT_TRANSLATE_NOOP("QLabel", "Q值：")},
};

// Finds a widget of the form by object name, at any depth. A name the form lacks stops a debug
// build here, with the name in the message, instead of at some later use.
template <class W>
W *formWidget(QObject *page, const QString &name)
{
    W *w = page->findChild<W *>(name);
    Q_ASSERT_X(w, "ChannelPage", qPrintable(name));
    return w;
}

// Text that is still no number after sanitising counts as 0; the callers then clamp it like a
// typed 0.
float parsedFloat(const QString &text)
{
    bool ok = false;
    const float v = AllData::sanitizeNumber(text).toFloat(&ok);
    return ok ? v : 0.0f;
}

int parsedInt(const QString &text)
{
    bool ok = false;
    const int v = AllData::sanitizeNumber(text).toInt(&ok, 10);
    return ok ? v : 0;
}

void setSheet(QWidget *widget, const char *sheet)
{
    setStyleSheetIfChanged(widget, QLatin1String(sheet));
}

} // namespace

// Looks up no widgets, because the derived page has not built its form yet; that is left to
// initUi(). The type is registered so that MessageCtl can travel through queued connections.
ChannelPage::ChannelPage(const ChannelPageTraits &traits, QWidget *parent)
    : QWidget(parent), m_traits(traits)
{
    qRegisterMetaType<MessageCtl>("MessageCtl");
}

ChannelPage::~ChannelPage()
{
    endInput();
}

void ChannelPage::endInput()
{
    // A line edit that still holds the focus reports its edit when QWidget's
    // destructor takes the focus away, by then into a half-destroyed page; let
    // it lose the focus now, with input off, while the page is still whole.
    acceptInput = 0;
    // Clearing the focus fires editingFinished at once, and the handlers return at their
    // acceptInput check.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

// Hands out the shared model's own record, not a copy, so a write through it is at once visible to
// whoever reads AllData::params.
ChannelParam &ChannelPage::record() const
{
    return AllData::params.channels[m_traits.record];
}

// Ignores the band, since here all bands lie in the page's one record. The band edits still ask
// this method together with bandSlot() and never assume that record.
ChannelParam &ChannelPage::bandRecord(int) const
{
    return record();
}

ChannelParam &ChannelPage::switchRecord() const
{
    return record();
}

// Turns a chart handle into a band, or -1 for a handle that is no band; EQ_ValueChange() passes
// those on to the cuts.
int ChannelPage::bandOfChartIndex(int index) const
{
    return isBand(index) ? index : -1;
}

// Collects the form's widgets into one list per kind, with the band as index, so that the rest of
// the class needs no object names. It must run after the form is built and before initConnect(),
// and it opens input only at its end.
void ChannelPage::initUi()
{
    m_chart = formWidget<Chartview>(this, QStringLiteral("widget_EQ_View"));
    m_resetButton = formWidget<QToolButton>(this, QStringLiteral("toolButton_reset"));
    m_bypassButton = formWidget<QToolButton>(this, QStringLiteral("toolButton_EqSw"));
    for (int i = 0; i < m_traits.bandColumns; ++i) {
        // Object names count from 1 and bands from 0: band 0 owns verticalSlider_f1 and
        // toolButton_HS1.
        const QString n = QString::number(i + 1);
        m_gainSliders << formWidget<DSlider>(this, QStringLiteral("verticalSlider_f") + n);
        m_gainEdits << formWidget<QLineEdit>(this, QStringLiteral("lineEdit_gain") + n);
        m_freqEdits << formWidget<QLineEdit>(this, QStringLiteral("lineEdit_f") + n);
        m_qEdits << formWidget<QLineEdit>(this, QStringLiteral("lineEdit_q") + n);
        for (const char *type : kTypeNames)
            m_typeButtons << formWidget<QToolButton>(this, QLatin1String(type) + n);
    }

    if (m_traits.createsValidators) {
        // Attached to no line edit: the edits take any text and sanitise what they read.
        auto *real = new QDoubleValidator(-99999, 99999, 1, this);
        real->setNotation(QDoubleValidator::StandardNotation);
        new QIntValidator(0, 99999, this);
    }
    initSliderScale();
    acceptInput = 1;
    selectedBand = -1;
}

// The slider holds the stored gain step, five steps to a decibel with 90 as 0 dB: tick 120 is 120
// / 5 - 18 = 6 dB.
void ChannelPage::initSliderScale()
{
    const QVector<int> ticks = {180, 150, 120, 90, 60, 30, 0};
    const QVector<QString> labels = {"18", "12", "6", "0", "-6", "-12", "-18"};
    for (DSlider *slider : qAsConst(m_gainSliders)) {
        slider->setRange(0, 180);
        slider->tickValues = ticks;
        slider->tickLabels = labels;
    }
}

// Call it once per page: connections to lambdas are not checked for duplicates, so a second call
// would report each edit twice.
void ChannelPage::initConnect()
{
    for (int i = 0; i < m_traits.bandColumns; ++i) {
        connect(m_gainEdits[i], &QLineEdit::editingFinished, m_gainEdits[i],
                [this, i] { onLineFinished_G(i); });
        connect(m_freqEdits[i], &QLineEdit::editingFinished, m_freqEdits[i],
                [this, i] { onLineFinished_F(i); });
        connect(m_qEdits[i], &QLineEdit::editingFinished, m_qEdits[i],
                [this, i] { onLineFinished_Q(i); });
        // The check sits here because applySliderGain() has none of its own; without it each
        // setValue() of a refresh would come back as a user's edit.
        connect(m_gainSliders[i], &QSlider::valueChanged, m_gainSliders[i], [this, i] {
            if (acceptInput)
                applySliderGain(i);
        });
    }
    for (int n = 0; n < m_typeButtons.size(); ++n)
        connect(m_typeButtons[n], &QToolButton::clicked, m_typeButtons[n],
                [this, n] { onToolBtnClicked_S(n); });
    connect(m_chart, &Chartview::valueChange, this, &ChannelPage::EQ_ValueChange);
}

void ChannelPage::changeEvent(QEvent *event)
{
    // The forms translate once in their own context; the pages re-set their
    // texts in the shared one on every language change.
    if (event->type() == QEvent::LanguageChange)
        setText();
}

// Only emits the request; the receiver has to find the new values in the record, so write the
// record first. The index is the band, or -1 for a command that concerns no single band.
void ChannelPage::sendDataChange(int channel, char code, int index)
{
    MessageCtl msg;
    msg.channel = static_cast<int16_t>(channel);
    msg.code = static_cast<int8_t>(code);
    msg.index = index;
    emit sigDataChange(msg);
}

void ChannelPage::setText()
{
    // The effect page's second equaliser repeats the labels with "_2".
    for (const QString &suffix : {QString(), QStringLiteral("_2")}) {
        // Labels are looked up on each call and skipped when absent, so a page without the second
        // set needs no special case.
        for (const SharedText &t : kSharedLabels) {
            if (QLabel *label = findChild<QLabel *>(QLatin1String(t.object) + suffix))
                label->setText(labelText(t.text));
        }
    }
    m_resetButton->setText(labelText("EQ-复位"));
    m_bypassButton->setText(labelText("EQ-直通"));
}

// ---- getters ----

void ChannelPage::logGetterError(const char *getter, int line, int index) const
{
    // The path and line printed come from the page's traits and do not point at this statement.
    const QByteArray text = QByteArray(m_traits.className) + "::" + getter + " Error:";
    qDebug() << "[" << m_traits.sourcePath << "]" << "[" << line << "]" << text.constData() << index;
}

// An index outside the family logs its line and gets the family's first widget.
template <class W>
W *ChannelPage::familyMember(const QVector<W *> &family, int index, const char *getter, int line) const
{
    if (index >= 0 && index < family.size())
        return family[index];
    logGetterError(getter, line, index);
    // value(0) gives null for an empty family, where operator[] would be out of range.
    return family.value(0);
}

DSlider *ChannelPage::numToSlider_G(int band) const
{
    return familyMember(m_gainSliders, band, "numToSlider_G", m_traits.lines.slider_G);
}

QLineEdit *ChannelPage::numToLineEdit_G(int band) const
{
    return familyMember(m_gainEdits, band, "numToLineEdit_G", m_traits.lines.lineEdit_G);
}

QLineEdit *ChannelPage::numToLineEdit_F(int band) const
{
    return familyMember(m_freqEdits, band, "numToLineEdit_F", m_traits.lines.lineEdit_F);
}

QLineEdit *ChannelPage::numToLineEdit_Q(int band) const
{
    return familyMember(m_qEdits, band, "numToLineEdit_Q", m_traits.lines.lineEdit_Q);
}

// Takes the button's number over all bands, 3 * band + type, not a band.
QToolButton *ChannelPage::numToToolBtn_S(int button) const
{
    return familyMember(m_typeButtons, button, "numToToolBtn_S", m_traits.lines.toolBtn_S);
}

// ---- texts and styles ----

void ChannelPage::setGainText(int band, float dB)
{
    // A typed "-0" is zero: one plus sign, not "+-0.0".
    if (dB == 0.0f)
        dB = 0.0f;
    // Only the plus sign has to be added, as a negative number brings its own: 1.2 gives "+1.2dB"
    // and -6 gives "-6.0dB".
    const QString sign = dB >= 0.0f ? QStringLiteral("+") : QString();
    numToLineEdit_G(band)->setText(sign + QString::number(dB, 'f', 1) + QStringLiteral("dB"));
}

void ChannelPage::setFreqText(int band, int hz)
{
    numToLineEdit_F(band)->setText(QString::number(hz) + QStringLiteral("Hz"));
}

void ChannelPage::setQText(int band, float q)
{
    // Six significant digits hide the float's rounding error and drop trailing zeros: 0.4 shows as
    // "0.4" and 1.0 as "1".
    numToLineEdit_Q(band)->setText(QString::number(q, 'g', 6));
}

void ChannelPage::setEqSwitchStyle(int eqByte)
{
    // Blue for every byte the chart takes as bypassed, not only for 1.
    setSheet(m_bypassButton, eqByte != 0 ? kBypassedStyle : kActiveStyle);
}

// Drops any fraction. If the value changes, the slider signals it, so a caller that is only
// showing data must hold an InputPause.
void ChannelPage::setGainSlider(int band, float value)
{
    numToSlider_G(band)->setValue(static_cast<int>(value));
}

// Sets every button on the page, and a button beyond the end of the bit array counts as off.
void ChannelPage::showTypeButtons(const QBitArray &lit)
{
    for (int n = 0; n < m_typeButtons.size(); ++n)
        setSheet(m_typeButtons[n], n < lit.size() && lit.testBit(n) ? kTypeStyleOn : kTypeStyleOff);
}

void ChannelPage::markTypeButton(int button)
{
    setSheet(numToToolBtn_S(button), kTypeStyleOn);
}

// ---- band edits ----

// What every band edit from the band's own widgets ends with: the record and
// the band's widgets written with input paused, the chart on the band, one report.
template <class Write>
void ChannelPage::commitBandEdit(int band, Write write, void (Chartview::*showOnChart)(float), float value)
{
    {
        // Moving the slider inside write() signals at once; without the pause that would start a
        // second edit and a second report. The inner scope ends the pause before the chart is
        // touched.
        const InputPause pause(acceptInput);
        write(bandRecord(band), bandSlot(band));
    }
    // The report goes out before the chart draws what it was told.
    const Chartview::RedrawHold hold(m_chart);
    prepareChart(band);
    // The chart's setters take only a value and act on the selected handle, so the band has to be
    // selected first.
    m_chart->selectBand(chartBand(band));
    (m_chart->*showOnChart)(value);
    sendDataChange(m_traits.channel, Code::Band, band);
}

// Takes the value from the slider itself, which already holds the stored step, so nothing needs
// rounding: 120 is stored as 120 and shown as +6.0dB. Callers must have checked acceptInput.
void ChannelPage::applySliderGain(int band)
{
    if (!isBand(band))
        return;
    const int v = numToSlider_G(band)->value();
    selectedBand = band;
    // Pages with this rule send nothing when the slider comes to rest on the stored step; the
    // others report it again. The band counts as selected in both cases.
    if (m_traits.rules.sliderSkipsStoredValue && v == bandRecord(band).bandGain[bandSlot(band)])
        return;
    const float dB = AllData::sliderToDb(v);
    commitBandEdit(band, [&](ChannelParam &rec, int slot) {
        rec.bandGain[slot] = static_cast<uint8_t>(v);
        setGainText(band, dB);
    }, &Chartview::setSelectedGain, dB);
}

void ChannelPage::onSliderMoved_G(int band)
{
    if (acceptInput)
        applySliderGain(band);
}

// Reads the box, forces the number into the allowed range and compares it with the record. Leaving
// the box without a change also fires editingFinished, so the comparison is what stops a mere
// visit from sending a command.
void ChannelPage::onLineFinished_F(int band)
{
    if (!acceptInput || !isBand(band))
        return;
    const int hz = AllData::clampHz(parsedInt(numToLineEdit_F(band)->text()));
    selectedBand = band;
    const int stored = bandRecord(band).bandFreq[bandSlot(band)];
    if (hz == stored) {
        // Nothing to send, but the box shows what is in force, not what was typed.
        const InputPause pause(acceptInput);
        setFreqText(band, stored);
        return;
    }
    commitBandEdit(band, [&](ChannelParam &rec, int slot) {
        rec.bandFreq[slot] = hz;
        setFreqText(band, hz);
    }, &Chartview::setSelectedFreq, static_cast<float>(hz));
}

// Works like the frequency edit, but goes through the device's step. A typed 1.38 becomes step 96,
// since (1.38 + 18) * 5 = 96.9 is cut off, and the box then shows +1.2dB.
void ChannelPage::onLineFinished_G(int band)
{
    if (!acceptInput || !isBand(band))
        return;
    const float g = AllData::clampDb(parsedFloat(numToLineEdit_G(band)->text()));
    selectedBand = band;
    const int step = AllData::dbToSlider(g);
    // The step the device gets, not the typed decimal it was truncated from.
    const float shown = AllData::sliderToDb(step);
    // Compares steps, not decibels: typing 1.38 over a stored 96 sends nothing and only puts the
    // box right.
    if (step == bandRecord(band).bandGain[bandSlot(band)]) {
        const InputPause pause(acceptInput);
        setGainText(band, shown);
        return;
    }
    commitBandEdit(band, [&](ChannelParam &rec, int slot) {
        rec.bandGain[slot] = static_cast<uint8_t>(step);
        // Safe from a second commit only because commitBandEdit() has paused input around this
        // block.
        numToSlider_G(band)->setValue(step);
        setGainText(band, shown);
    }, &Chartview::setSelectedGain, shown);
}

void ChannelPage::onLineFinished_Q(int band)
{
    if (!acceptInput || !isBand(band))
        return;
    const float q = AllData::clampQ(parsedFloat(numToLineEdit_Q(band)->text()));
    const int qByte = AllData::qToByte(q);
    // A Q of 0.45 goes out as byte 4: the box and the chart show 0.4.
    const float shown = AllData::byteToQ(static_cast<float>(qByte));
    // Compared as bytes too, so a typed 0.45 over a stored 4 counts as no change.
    if (qByte == bandRecord(band).bandQ[bandSlot(band)]) {
        const InputPause pause(acceptInput);
        setQText(band, shown);
        return;
    }
    commitBandEdit(band, [&](ChannelParam &rec, int slot) {
        rec.bandQ[slot] = static_cast<uint8_t>(qByte);
        setQText(band, shown);
    }, &Chartview::setSelectedQ, shown);
}

// Splits the button's number into band and type: button 7 is band 2, type 1. It needs no
// acceptInput check, because clicked() is not fired by restyling a button.
void ChannelPage::onToolBtnClicked_S(int button)
{
    const int band = button / 3;
    const int type = button % 3;
    // The sign is tested separately because integer division rounds towards zero: -1 / 3 is 0 and
    // would pass as band 0.
    if (button < 0 || !isBand(band))
        return;
    ChannelParam &rec = bandRecord(band);
    const int slot = bandSlot(band);
    if (rec.bandType[slot] == type)
        return;
    rec.bandType[slot] = static_cast<uint8_t>(type);
    // Exactly one of a band's three buttons may be lit, so the other two are put out before this
    // one is marked.
    for (int n = 3 * band; n < 3 * band + 3; ++n) {
        if (n != button)
            setSheet(numToToolBtn_S(n), kTypeStyleOff);
    }
    markTypeButton(button);
    const Chartview::RedrawHold hold(m_chart);
    prepareChart(band);
    m_chart->setBandType(chartBand(band), type);
    sendDataChange(m_traits.channel, Code::Band, band);
}

// Takes a drag on the chart into the record, then writes the stored values back to the widgets and
// the chart. The gain and Q lose their fraction on the way, which is why the display is rebuilt
// from the record and not from param.
void ChannelPage::EQ_ValueChange(GEQ_Param param)
{
    const int band = bandOfChartIndex(param.index);
    // A handle that is no band belongs to a cut and goes to the pair now on the chart; with no
    // such pair the drag is dropped.
    if (band < 0) {
        if (m_shownCuts)
            m_shownCuts->handleDragged(param);
        return;
    }
    ChannelParam &rec = bandRecord(band);
    const int slot = bandSlot(band);
    rec.bandGain[slot] = static_cast<uint8_t>(AllData::dbToSlider(param.gain));
    rec.bandFreq[slot] = param.freq;
    rec.bandQ[slot] = static_cast<uint8_t>(AllData::qToByte(param.q));
    // What the device gets, shown as the refresh shows it: a drag to +1.38 dB
    // stores step 96 and shows +1.2dB.
    const float dB = AllData::sliderToDb(rec.bandGain[slot]);
    {
        // Input is paused because setValue() would otherwise run applySliderGain() and report the
        // drag a second time.
        const InputPause pause(acceptInput);
        numToSlider_G(band)->setValue(rec.bandGain[slot]);
        setGainText(band, dB);
        setFreqText(band, rec.bandFreq[slot]);
        setQText(band, AllData::byteToQ(rec.bandQ[slot]));
    }
    const Chartview::RedrawHold hold(m_chart);
    // The dragged handle steps onto the stored values; the next step is taken
    // from the cursor again, so the drag does not creep.
    if (m_chart->selectedIndex() == param.index) {
        m_chart->setSelectedGain(dB);
        m_chart->setSelectedQ(AllData::byteToQ(rec.bandQ[slot]));
    }
    sendDataChange(m_traits.channel, Code::Band, band);
}

void ChannelPage::on_toolButton_EqSw_clicked()
{
    ChannelParam &rec = switchRecord();
    // Any non-zero byte counts as bypassed, so 1 and 5 both turn to 0, and only 0 turns to 1.
    rec.eqSwitch = rec.eqSwitch != 0 ? 0 : 1;
    setEqSwitchStyle(rec.eqSwitch);
    const Chartview::RedrawHold hold(m_chart);
    // The chart's flag is the reverse of the stored byte: 0 means the equaliser is working.
    m_chart->setEqEnabled(rec.eqSwitch == 0);
    // Every equaliser command carries the bypass byte; band 0's does too.
    sendDataChange(m_traits.channel, Code::Band, 0);
}

// Leaves the record and the widgets as they are; they change when the answer has been stored and
// the page is refreshed.
void ChannelPage::on_toolButton_reset_clicked()
{
    // The device answers with the channel's equaliser, which the shell stores.
    sendDataChange(m_traits.channel, Code::EqReset, -1);
}

// ---- refresh ----

int ChannelPage::shownBands(const ChannelParam &rec) const
{
    // The record's band count is held to the form's columns, since it indexes the widget lists: a
    // count of 7 on a page with five columns gives 5.
    return qBound(0, static_cast<int>(rec.bandCount), m_traits.bandColumns);
}

// Limited by the record's slots, not by the form's columns, so the chart can draw bands that have
// no widgets on the page. Entries past the count keep their old contents and are cut off by
// bandCount.
void ChannelPage::fillBandCurve(EqCurveParams &curve, const ChannelParam &rec) const
{
    const int count = qBound(0, static_cast<int>(rec.bandCount), kBandSlots);
    for (int i = 0; i < count; ++i) {
        curve.gain[i] = AllData::sliderToDb(rec.bandGain[i]);
        curve.q[i] = rec.bandQ[i] / 10.0f;
        curve.freq[i] = static_cast<float>(rec.bandFreq[i]);
        curve.type[i] = rec.bandType[i];
    }
    curve.bandCount = count;
}

// Shows one band from its record. It moves the slider, so it must be called with input paused, as
// updateData() does.
void ChannelPage::showBand(int band)
{
    const ChannelParam &rec = bandRecord(band);
    const int slot = bandSlot(band);
    setGainText(band, AllData::sliderToDb(rec.bandGain[slot]));
    numToSlider_G(band)->setValue(rec.bandGain[slot]);
    setQText(band, AllData::byteToQ(rec.bandQ[slot]));
    setFreqText(band, rec.bandFreq[slot]);
}

// ---- cuts ----

CutPair &ChannelPage::addCutPair(const CutPairTraits &traits, const CutPair::Controls &low,
                                 const CutPair::Controls &high)
{
    const int channel = m_traits.channel;
    // The page owns the pair. The callback lets the pair report through the page's channel, with
    // index -1 because a cut is no band.
    m_cutPairs.push_back(std::make_unique<CutPair>(
        traits, low, high, m_chart, acceptInput,
        [this, channel](char code) { sendDataChange(channel, code, -1); }));
    // The pointer and the returned reference stay valid when more pairs are added, because the
    // vector moves only the owning pointers and not the pairs.
    CutPair *pair = m_cutPairs.back().get();
    // The first pair added is the one on the chart until showCutPair() picks another.
    if (!m_shownCuts)
        m_shownCuts = pair;
    return *pair;
}

// Changes only which pair the chart and the cut setters use; the chart shows it after the next
// updateData(). The page does not take ownership, and null means that no cut is drawn.
void ChannelPage::showCutPair(CutPair *pair)
{
    m_shownCuts = pair;
}

// Needs a pair on the chart: call it only on pages that have added one. Code that must also work
// without cuts tests m_shownCuts itself.
CutPair &ChannelPage::shownCuts() const
{
    Q_ASSERT(m_shownCuts);
    return *m_shownCuts;
}

// A page without cuts hides both cut curves and makes them unselectable.
void ChannelPage::setUpChartCuts()
{
    if (m_shownCuts) {
        m_shownCuts->setUpChart();
        return;
    }
    m_chart->setCutsSelectable(false);
    m_chart->setHighCutVisible(false);
    m_chart->setLowCutVisible(false);
}

void ChannelPage::fillCutCurve(EqCurveParams &curve) const
{
    if (m_shownCuts) {
        m_shownCuts->fillCurve(curve);
        return;
    }
    // No cut drawn; the chart leaves the frequencies alone then.
    curve.hpfType = 0;
    curve.lpfType = 0;
}

// Refreshes every pair, not just the one on the chart, so the controls of the others are already
// right when they are switched in.
void ChannelPage::refreshCuts()
{
    for (const std::unique_ptr<CutPair> &pair : m_cutPairs)
        pair->refresh();
}

// This setter and the three after it reach only the pair now on the chart, so they share the
// precondition of shownCuts().
void ChannelPage::setLCutText(int hz)
{
    shownCuts().setText(CutPair::Low, hz);
}

void ChannelPage::setHCutText(int hz)
{
    shownCuts().setText(CutPair::High, hz);
}

void ChannelPage::setLCutSlider(int value)
{
    shownCuts().setSlider(CutPair::Low, value);
}

void ChannelPage::setHCutSlider(int value)
{
    shownCuts().setSlider(CutPair::High, value);
}

// Redraws the whole page from the record. Input stays paused to the end, including the cut,
// own-control and phase refreshes, so nothing shown here is sent back to the device.
void ChannelPage::updateData()
{
    const ChannelParam &rec = record();
    const InputPause pause(acceptInput);
    // One drawing of the chart for the several changes the refresh makes.
    const Chartview::RedrawHold hold(m_chart);
    setUpChartCuts();
    fillCutCurve(eqParams);
    fillBandCurve(eqParams, rec);
    m_chart->setEqEnabled(rec.eqSwitch == 0);
    m_chart->setAllParams(eqParams);
    // Clears the selection on the chart only; whether the page also forgets its own selectedBand
    // is up to the page's rules.
    m_chart->selectBand(-1);
    if (m_traits.rules.refreshForgetsBand)
        selectedBand = -1;

    const int shown = shownBands(rec);
    for (int i = 0; i < shown; ++i)
        showBand(i);
    setEqSwitchStyle(rec.eqSwitch);
    QBitArray lit(m_typeButtons.size());
    for (int i = 0; i < shown; ++i) {
        // A type above 2 lights nothing. Without the check, type 3 on band 0 would set bit 3,
        // which is the first button of band 1.
        if (rec.bandType[i] <= 2)
            lit.setBit(3 * i + rec.bandType[i]);
    }
    // Setting all buttons in one pass also puts out those of columns beyond the record's band
    // count.
    showTypeButtons(lit);
    refreshCuts();
    refreshOwnControls();
    refreshPhase();
}

// ---- pages with a phase switch ----

PhasedChannelPage::PhasedChannelPage(const ChannelPageTraits &traits, QWidget *parent)
    : ChannelPage(traits, parent)
{
}

// The base set-up comes first, and like it this one needs the finished form. The label's object
// name comes from the traits because it differs between pages.
void PhasedChannelPage::initUi()
{
    ChannelPage::initUi();
    m_phaseSwitch = formWidget<SwitchButton>(this, QStringLiteral("widget_Switch"));
    m_phaseLabel = formWidget<QLabel>(this, QLatin1String(pageTraits().phaseLabel));
    // The texts hold a degree sign in UTF-8, which takes more than one byte, so a Latin-1
    // conversion would garble them.
    m_phaseSwitch->setText(QString::fromUtf8(pageTraits().phaseOff),
                           QString::fromUtf8(pageTraits().phaseOn));
}

void PhasedChannelPage::initConnect()
{
    ChannelPage::initConnect();
    connect(m_phaseSwitch, &SwitchButton::checkedChanged, this,
            &PhasedChannelPage::CheckedChanged_slot);
    connect(chart(), &Chartview::selectChang, this, &PhasedChannelPage::onSelectChang);
}

void PhasedChannelPage::setText()
{
    ChannelPage::setText();
    m_phaseLabel->setText(labelText("相位"));
}

// Stores the handle the chart reports and selects it there. Pages with the skip rule ignore a
// repeat of the current one; the index is kept as it comes, without a check that it is a band.
void PhasedChannelPage::onSelectChang(int index)
{
    if (pageTraits().rules.selectSkipsSameBand && index == selectedBand)
        return;
    selectedBand = index;
    chart()->selectBand(index);
}

void PhasedChannelPage::CheckedChanged_slot(bool checked)
{
    // Stops the switch's own signal during a refresh from being sent to the device as a new phase.
    if (!acceptInput)
        return;
    record().phase = checked ? 1 : 0;
    sendDataChange(pageTraits().channel, Code::Phase, -1);
}

void PhasedChannelPage::refreshPhase()
{
    m_phaseSwitch->ChangeBug();
    // Any non-zero phase shows as on, while CheckedChanged_slot() stores only 0 or 1. The pause
    // held by updateData() must still be in force here, since setting the switch can fire its
    // signal.
    m_phaseSwitch->setChecked(record().phase != 0);
}
