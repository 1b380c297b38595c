#pragma once
// The centre output page, channel 4: a five-band equaliser (bands 4 and 5
// edited on the chart only), the centre level and the music, microphone and
// effect levels sent into the centre.

#include "OutputPage.h"

class Ui_CenterWindows;

class CenterWindows : public OutputPage
{
    Q_OBJECT

public:
    explicit CenterWindows(QWidget *parent = nullptr);
    ~CenterWindows() override;

public slots:
    void setText() override;
    void on_horizontalSlider_CenToMus_valueChanged(int value);
    void on_horizontalSlider_CenToMic_valueChanged(int value);
    void on_horizontalSlider_CenToEff_valueChanged(int value);
    void on_lineEdit_CenToMus_editingFinished();
    void on_lineEdit_CenToMic_editingFinished();
    void on_lineEdit_CenToEff_editingFinished();
    void on_horizontalSlider_Cen_valueChanged(int value);
    void on_lineEdit_Cen_editingFinished();

private:
    // In the order the refresh shows them.
    enum Level { CenToMus, CenToMic, CenToEff, Cen };

    Ui_CenterWindows *ui;
};
