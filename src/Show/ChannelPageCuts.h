#pragma once
// CutPair: the low cut (high-pass, chart handle 100, report code 5) and the high
// cut (low-pass, chart handle 200, code 6) of a channel page, each a slider and a
// line edit, kept in order: the low cut never above the high cut.
//
// Used by the music, microphone and subwoofer pages:
//
//     static const CutPairTraits kCuts = {20, 400, false, false, true}; // subwoofer
//     cuts = new CutPair(this, kCuts, ui->horizontalSlider_Lcut, ui->lineEdit_Lcut,
//                        ui->horizontalSlider_Hcut, ui->lineEdit_Hcut,
//                        &record().lowCut, &record().highCut);   // after initUi()
//
//     void on_lineEdit_Lcut_editingFinished()        { cuts->lowTyped(); }
//     void on_lineEdit_Hcut_editingFinished()        { cuts->highTyped(); }
//     void on_horizontalSlider_Lcut_valueChanged(int v) { cuts->lowSliderMoved(v); }
//     void on_horizontalSlider_Hcut_valueChanged(int v) { cuts->highSliderMoved(v); }
//     void setUpChartCuts() override                 { cuts->setUpChart(); }
//     void fillCutCurve(EqCurveParams &c) override   { cuts->fillCurve(c); }
//     void cutHandleDragged(const GEQ_Param &p) override { cuts->handleDragged(p); }
//     and in refreshOwnControls(): cuts->refresh();   // both sliders and texts
//
// Every entry point but handleDragged does nothing while the page's input flag
// is clear. Each edit that stores a value reports exactly once; a typed value
// equal to the stored one, or a slider standing on it, reports nothing.

#include "ChartTypes.h"

#include <QString>
#include <cstdint>

class ChannelPage;
class QLineEdit;
class QSlider;

struct CutPairTraits
{
    int minHz;           // typed values are held to minHz..maxHz; the chart's handle limits
    int maxHz;
    bool noneAtTop;      // a cut at 20000 Hz is drawn as none too, not only one at 20 Hz
    bool highTypeFollows;// the low-pass type follows its frequency; otherwise it stays 6
    bool limitsHighHandle; // the refresh also limits the low-pass handle to minHz..maxHz
};

class CutPair
{
public:
    CutPair(ChannelPage *page, const CutPairTraits &traits, QSlider *lowSlider, QLineEdit *lowEdit,
            QSlider *highSlider, QLineEdit *highEdit, int32_t *lowCut, int32_t *highCut);

    void lowTyped();
    void highTyped();
    void lowSliderMoved(int value);
    void highSliderMoved(int value);
    // A drag of handle 100 or 200; returns whether the index was one of them.
    bool handleDragged(const GEQ_Param &param);

    void setUpChart();
    void fillCurve(EqCurveParams &curve) const;
    void refresh();

    void setLCutText(int hz);
    void setHCutText(int hz);
    void setLCutSlider(int value);
    void setHCutSlider(int value);

    // Cut type the chart draws for a frequency: 0 (none) or 6.
    int cutType(int hz) const;

private:
    int typedHz(const QLineEdit *edit) const;
    // Type of the cut, then the handle moved onto hz.
    void showLowOnChart(int hz);
    void showHighOnChart(int hz);
    void report(int code);

    ChannelPage *m_page;
    CutPairTraits m_traits;
    QSlider *m_lowSlider;
    QLineEdit *m_lowEdit;
    QSlider *m_highSlider;
    QLineEdit *m_highEdit;
    int32_t *m_low;
    int32_t *m_high;
};
