#pragma once
// CutPair: a channel page's two cut filters, the low cut (the high-pass, chart
// handle CutHandle::HighPass, cut side 0) and the high cut (the low-pass,
// handle CutHandle::LowPass, side 1), each a slider and a line edit over one
// frequency of the parameter block, kept in order: the low cut never above the
// high cut. Every edit of a cut, by slider, typed text or chart handle, goes
// through the pair: it stores the value, shows it, moves the chart's handle
// and reports the cut's code once.
//
// The music, microphone and subwoofer pages have one pair; the effect page has
// two (reverb and echo), and its chart shows one of them at a time. A page
// makes its pairs with ChannelPage::addCutPair, which also hands the chart to
// the shown pair at every refresh and every drag of a cut handle:
//
//     addCutPair(kCuts, {ui->horizontalSlider_Lcut, ui->lineEdit_Lcut, &rec.lowCut},
//                {ui->horizontalSlider_Hcut, ui->lineEdit_Hcut, &rec.highCut});
//     void on_lineEdit_Lcut_editingFinished() { shownCuts().typed(CutPair::Low); }
//
// Typed and slider edits do nothing while the page's input flag is clear; a
// chart drag does not look at it.

#include "ChartTypes.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>

class Chartview;
class QLineEdit;
class QSlider;

// The cut types the chart is given.
enum class CutTypes {
    // A cut at 20 Hz or at 20000 Hz is drawn as none, any other as type 6
    // (music, microphone).
    OffAtEnds,
    // The high-pass is drawn as none at 20 Hz, the low-pass always as type 6
    // (subwoofer).
    HighPassOffAt20,
    // Both always type 6, handed over with the curve only (effect).
    Fixed,
};

// How the edits of a pair behave.
enum class CutRules {
    // An edit that leaves the stored value as it is stores and reports
    // nothing, and a typed one shows the stored value again; a typed cut moves
    // its chart handle at once; a dragged handle is held by the other cut
    // alone, and put back when it reached or passed it.
    Pattern,
    // The effect page's groups. Every edit stores and reports, nothing is
    // compared; a typed cut leaves the chart alone until the next group switch
    // or refresh. Its sliders are narrower than the plot, so the chart's
    // handles keep to the sliders' ranges between the plot's edges (the
    // chart's alternative limits), a drag is held to the slider's range as
    // well, and the handle is put back onto any such limit inside the plot
    // that it reached.
    EffectGroup,
};

struct CutPairTraits
{
    char lowCode;             // report codes of the low and the high cut
    char highCode;
    QString (*text)(int hz);  // a cut as its line edit shows it
    int chartMinHz;           // the chart's ordinary limits of the high-pass handle
    int chartMaxHz;
    bool chartLimitsLowPass;  // the same limits for the low-pass handle; otherwise
                              // it keeps the chart's own 20..20000 Hz
    CutTypes types;
    CutRules rules;
};

class CutPair
{
public:
    enum Side { Low = 0, High = 1 }; // also the chart's cut side

    // One cut: its controls and the frequency they edit.
    struct Controls
    {
        QSlider *slider; // its range is the cut's range
        QLineEdit *edit;
        int32_t *hz;     // a field of the static parameter block
    };
    using Report = std::function<void(char code)>;

    // acceptInput is the page's input flag; report sends one of the codes.
    CutPair(const CutPairTraits &traits, const Controls &low, const Controls &high,
            Chartview *chart, quint8 &acceptInput, Report report);

    CutPair(const CutPair &) = delete;
    CutPair &operator=(const CutPair &) = delete;

    // Runs before a slider or typed edit moves a handle of the chart, with the
    // handle's index: the effect page brings the pair's group onto the chart.
    void setBeforeChart(std::function<void(int handle)> beforeChart);

    void typed(Side side);
    void sliderMoved(Side side, int value);
    // A drag of one of the two handles; false for any other index.
    bool handleDragged(const GEQ_Param &param);

    // Refresh: the chart's cut handles, the curve's cut entries, and both
    // sliders and texts from the record as it is.
    void setUpChart();
    void fillCurve(EqCurveParams &curve) const;
    void refresh();

    void setText(Side side, int hz);
    void setSlider(Side side, int value);

    static int handleOf(Side side);
    // "20Hz": the texts of the music, microphone and subwoofer cuts.
    static QString hzText(int hz);

private:
    int stored(Side side) const { return *m_cuts[side].hz; }
    // A value held by the other cut of the pair.
    int ordered(Side side, int hz) const;
    // A value held to the cut's slider range.
    int bounded(Side side, int hz) const;
    int typedHz(Side side) const;
    bool putsBack(Side side, int dragged, int hz) const;

    bool typeFollows(Side side) const;
    int cutType(int hz) const;
    int curveType(Side side) const;

    // The value into the record, the slider and the line edit, input paused.
    void store(Side side, int hz);
    void showOnChart(Side side, int hz);
    void setChartType(Side side, int type);
    // The chart moves a cut only while its handle is selected.
    void moveHandle(Side side, int hz);
    void report(Side side);

    const CutPairTraits m_traits;
    const Controls m_cuts[2];
    Chartview *const m_chart;
    quint8 &m_acceptInput;
    const Report m_report;
    std::function<void(int handle)> m_beforeChart;
};
