#pragma once
// What every channel page shares: the equaliser band columns, the chart, the
// bypass and reset buttons, the refresh and the one-message-per-edit report.
//
// How a page uses it
// ------------------
// A page derives from ChannelPage (the effect page) or from PhasedChannelPage
// (every other page: it adds the phase switch and the chart-selection slot),
// hands the constructor a ChannelPageTraits (copied) and keeps its own `ui`:
//
//     static const ChannelPageTraits kTraits = {
//         "MicroPhoneWindows", "Show/microphonewindows",
//         {341, 290, 324, 307, 372},        // getter lines: slider, gain, freq, Q, button
//         Channel::Microphone, Record::Microphone, 7, // channel, record, band columns
//         {true, false, true},              // rules, see ChannelPageRules
//         true,                             // creates the two unused validators
//         "0", "180", "label_Switch"};      // phase switch texts (off, on) and its label
//
//     MicroPhoneWindows::MicroPhoneWindows(QWidget *parent)
//         : PhasedChannelPage(kTraits, parent), ui(new Ui_MicroPhoneWindows)
//     {
//         ui->setupUi(this);   // the form's by-name slots join here
//         initUi();            // finds the band widgets by their object names
//         initConnect();       // band rows, type buttons, chart (and phase switch)
//     }
//
// The form must use the shared object names: lineEdit_gain<n>, verticalSlider_f<n>,
// lineEdit_f<n>, lineEdit_q<n>, toolButton_p<n>/_LS<n>/_HS<n> for n = 1..bandColumns,
// widget_EQ_View, toolButton_EqSw, toolButton_reset and (phased pages) widget_Switch.
//
// Inherited, so a page must NOT declare them again (connectSlotsByName would
// join a redeclared slot twice): sigDataChange, updateData, onLineFinished_G/F/Q,
// onSliderMoved_G, onToolBtnClicked_S, EQ_ValueChange, on_toolButton_reset_clicked,
// on_toolButton_EqSw_clicked; PhasedChannelPage adds onSelectChang and
// CheckedChanged_slot. A page overrides setText() for its own texts (context
// "QLabel") and calls ChannelPage::setText() for the equaliser's labels and
// the reset and bypass buttons (PhasedChannelPage::setText adds the phase label).
//
// Hooks (all optional):
//   refreshOwnControls()   refresh step 10, the page's own controls
//   refreshPhase()         refresh step 11, the switches
//   bandRecord/bandSlot/chartBand/bandOfChartIndex/switchRecord/prepareChart:
//                          where a page band lives and how it maps to the chart
//                          (the effect page keeps bands 3..5 in record 5 and
//                          switches its chart group in prepareChart)
// A page with its own refresh overrides updateData() and uses showBand(),
// fillBandCurve(), showTypeButtons(), markTypeButton(), setEqSwitchStyle().
//
// Cut filters: a page with cuts makes its CutPair (CutPair.h) with addCutPair
// after initUi and joins its by-name cut slots to shownCuts(). The refresh
// and the chart's drags of the cut handles then go to the shown pair; without
// a pair the chart's cut handles are hidden and drags of them ignored.

#include "ChartTypes.h"
#include "CutPair.h"
#include "MessageCtl.h"

#include <QPoint>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class Chartview;
class DSlider;
class QBitArray;
class QLabel;
class QLineEdit;
class QToolButton;
class SwitchButton;
struct ChannelParam;

// Rules in which the pages of the music/effect family and those of the
// microphone/output family behave differently.
struct ChannelPageRules
{
    // The gain-slider step ignores a value equal to the stored byte (microphone
    // and output pages); otherwise every value change is stored and reported.
    bool sliderSkipsStoredValue;
    // onSelectChang ignores a press on the band already noted (music page).
    bool selectSkipsSameBand;
    // The refresh forgets the page's noted band (music, microphone, subwoofer);
    // otherwise it only clears the chart's selection.
    bool refreshForgetsBand;
};

// The source line numbers the getters print in their diagnostics.
struct ChannelPageGetterLines
{
    int slider_G;
    int lineEdit_G;
    int lineEdit_F;
    int lineEdit_Q;
    int toolBtn_S;
};

struct ChannelPageTraits
{
    const char *className;  // starts the getters' error texts
    const char *sourcePath; // printed by the getters
    ChannelPageGetterLines lines;
    int channel;            // first value of every report
    int record;             // index into AllData::params.channels
    int bandColumns;        // band columns of the form
    ChannelPageRules rules;
    bool createsValidators; // the two validators that no line edit uses
    const char *phaseOff;   // phase switch texts; unused without a switch
    const char *phaseOn;
    const char *phaseLabel; // the object name of the switch's label
};

class ChannelPage : public QWidget
{
    Q_OBJECT

public:
    ChannelPage(const ChannelPageTraits &traits, QWidget *parent);
    ~ChannelPage() override;

    // Rewrites every widget and the chart from the record; reports nothing.
    virtual void updateData();

    const ChannelPageTraits &pageTraits() const { return m_traits; }

signals:
    void sigDataChange(MessageCtl msg);

public slots:
    void onLineFinished_G(int band);
    void onLineFinished_F(int band);
    void onLineFinished_Q(int band);
    void onSliderMoved_G(int band);
    void onToolBtnClicked_S(int button);
    void EQ_ValueChange(GEQ_Param param);
    void on_toolButton_reset_clicked();
    void on_toolButton_EqSw_clicked();
    // The texts every page shares; a page adds its own.
    virtual void setText();

protected:
    void changeEvent(QEvent *event) override;

    // Turns input off for good and takes the focus from the page's widgets, so
    // that no edit reports into a page being destroyed; a page whose own members
    // serve its slots calls it first in its destructor.
    void endInput();

    // Construction steps, called by the page after its setupUi.
    void initUi();
    void initSliderScale();
    void initConnect();

    void sendDataChange(int channel, char code, int index);
    void applySliderGain(int band);

    DSlider *numToSlider_G(int band) const;
    QLineEdit *numToLineEdit_G(int band) const;
    QLineEdit *numToLineEdit_F(int band) const;
    QLineEdit *numToLineEdit_Q(int band) const;
    QToolButton *numToToolBtn_S(int button) const;

    void setGainText(int band, float dB);
    void setFreqText(int band, int hz);
    void setQText(int band, float q);
    void setEqSwitchStyle(int eqByte);
    void setGainSlider(int band, float value);

    Chartview *chart() const { return m_chart; }
    ChannelParam &record() const;
    int bandColumns() const { return m_traits.bandColumns; }

    // Refresh pieces, for pages that write their own refresh.
    void showBand(int band);
    void fillBandCurve(EqCurveParams &curve, const ChannelParam &rec) const;
    // Every type button lit (one flag per button) or dim, as the refresh shows them.
    void showTypeButtons(const QBitArray &lit);
    void markTypeButton(int button);
    // Bands shown by the widgets: the record's count, at most the form's columns.
    int shownBands(const ChannelParam &rec) const;

    // The cut pairs, made after initUi; the first one made is the one shown.
    CutPair &addCutPair(const CutPairTraits &traits, const CutPair::Controls &low,
                        const CutPair::Controls &high);
    // The pair whose cuts the chart's handles stand for.
    void showCutPair(CutPair *pair);
    CutPair &shownCuts() const;
    // Refresh steps 2 and 3 from the shown pair, and the controls of every pair.
    void setUpChartCuts();
    void fillCutCurve(EqCurveParams &curve) const;
    void refreshCuts();
    // The shown pair's texts and sliders.
    void setLCutText(int hz);
    void setHCutText(int hz);
    void setLCutSlider(int value);
    void setHCutSlider(int value);

    virtual void refreshOwnControls() {}
    virtual void refreshPhase() {}

    virtual ChannelParam &bandRecord(int band) const;
    virtual int bandSlot(int band) const { return band; }
    virtual int chartBand(int band) const { return band; }
    // Page band of a chart index, or -1 when the index is no band of this page.
    virtual int bandOfChartIndex(int index) const;
    virtual ChannelParam &switchRecord() const;
    // Runs before the page calls the chart about a band.
    virtual void prepareChart(int band) { Q_UNUSED(band) }

    EqCurveParams eqParams;
    int selectedBand = -1;
    QPoint pressPos;
    quint8 acceptInput = 1;

private:
    bool isBand(int band) const { return band >= 0 && band < m_traits.bandColumns; }
    // write(record, slot) stores the edit and writes the band's widgets.
    template <class Write>
    void commitBandEdit(int band, Write write, void (Chartview::*showOnChart)(float), float value);
    void logGetterError(const char *getter, int line, int index) const;
    template <class W>
    W *familyMember(const QVector<W *> &family, int index, const char *getter, int line) const;

    const ChannelPageTraits m_traits;
    Chartview *m_chart = nullptr;
    QToolButton *m_resetButton = nullptr;
    QToolButton *m_bypassButton = nullptr;
    QVector<DSlider *> m_gainSliders;
    QVector<QLineEdit *> m_gainEdits;
    QVector<QLineEdit *> m_freqEdits;
    QVector<QLineEdit *> m_qEdits;
    QVector<QToolButton *> m_typeButtons;
    std::vector<std::unique_ptr<CutPair>> m_cutPairs;
    CutPair *m_shownCuts = nullptr;
};

// Every page but the effect page: a phase switch and the chart-selection slot.
class PhasedChannelPage : public ChannelPage
{
    Q_OBJECT

public:
    PhasedChannelPage(const ChannelPageTraits &traits, QWidget *parent);

public slots:
    void onSelectChang(int index);
    void CheckedChanged_slot(bool checked);
    void setText() override;

protected:
    void initUi();
    void initConnect();
    void refreshPhase() override;

    SwitchButton *phaseSwitch() const { return m_phaseSwitch; }

private:
    SwitchButton *m_phaseSwitch = nullptr;
    QLabel *m_phaseLabel = nullptr;
};
