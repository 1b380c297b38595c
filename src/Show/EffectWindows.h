#pragma once
// The effect channel's page (channel 3): the echo equaliser (page bands 0..2,
// record 2) and the reverb equaliser (page bands 3..5, record 5) share one
// chart that shows one group at a time, four cut controls and the 22 echo and
// reverb parameter rows, reported as the two parameter blocks 33 and 34.

#include "ChannelPage.h"

#include <QHash>

class QSignalMapper;
class QSlider;
class Ui_EffectWindows;

class EffectWindows : public ChannelPage
{
    Q_OBJECT

public:
    explicit EffectWindows(QWidget *parent = nullptr);
    ~EffectWindows() override;

    void updateData() override;

    // Groups of the chart, as eqGroup holds them.
    enum Group : quint8 { ReverbGroup = 0, EchoGroup = 1 };
    int shownGroup() const { return eqGroup; }

    QSlider *getQSliderCutObj(int cut) const;
    QLineEdit *getCutEditObj(int cut) const;
    QLineEdit *getLineEditObj(int row) const;
    QSlider *getQSliderParamObj(int row) const;

    // "20HZ", "1.0KHZ": the cut texts.
    static QString freqText(int hz);
    // A step scale of the device (12, 24 ... 196); nothing on the page calls it.
    static int stepTable(int n);

public slots:
    void all_Slider_Cut_slot(int cut);
    void all_Slider_Param_slot(int row);
    void onLineEditValue(int row);
    void onCutEditValue(int cut);
    void setText() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    ChannelParam &bandRecord(int band) const override;
    int bandSlot(int band) const override { return band % 3; }
    int chartBand(int band) const override { return band % 3; }
    int bandOfChartIndex(int index) const override;
    void prepareChart(int band) override;

private:
    void initUi();
    void initCuts();
    void initConnect();
    void watchGroupControls();
    void mapSlider(QSlider *slider, QSignalMapper *mapper, int id);

    // Makes the chart show a group, rebuilt from the records, with the given
    // item selected: what a press on one of the group's controls does.
    void showGroup(int group, int selection);
    // Chart index of a watched control: band position 0..2, or 100/200 for a cut.
    int controlGroup(QObject *widget) const;


    void setParamText(int row);
    void setParamSlider(int row);
    void hideUnusedControls();
    void reportParamRow(int row);
    // Offered for a device that edits only one block at a time; nothing calls it.
    void setControlEnadled(int group);

    Ui_EffectWindows *ui;
    QSignalMapper *cutMapper = nullptr;
    QSignalMapper *paramMapper = nullptr;
    quint8 eqGroup = EchoGroup;
    // The cut pair of each group, indexed by Group; the base owns them.
    CutPair *m_groupCuts[2] = {};

    struct Watched
    {
        quint8 group;
        int chartIndex;
    };
    QHash<QObject *, Watched> m_watched;
};
