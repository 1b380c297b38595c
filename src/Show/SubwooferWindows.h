#pragma once
// The subwoofer output page, channel 5: a three-band equaliser with both cut
// handles, the low and high cut (20..400 Hz), the subwoofer level, the hidden
// microphone level, the delay and the phase.

#include "OutputPage.h"

class Ui_SubwooferWindows;

class SubwooferWindows : public OutputPage
{
    Q_OBJECT

public:
    explicit SubwooferWindows(QWidget *parent = nullptr);
    ~SubwooferWindows() override;

public slots:
    void setText() override;
    void on_horizontalSlider_SubVol_valueChanged(int value);
    void on_lineEdit_SubVol_editingFinished();
    void on_horizontalSlider_MicVol_valueChanged(int value);
    void on_lineEdit_MicVol_editingFinished();
    void on_horizontalSlider_Lcut_valueChanged(int value);
    void on_lineEdit_Lcut_editingFinished();
    void on_horizontalSlider_Hcut_valueChanged(int value);
    void on_lineEdit_Hcut_editingFinished();
    void on_horizontalSlider_Delay_valueChanged(int value);
    void on_lineEdit_Delay_editingFinished();

protected:
    void refreshOwnControls() override;

private:
    enum Level { SubVol, MicVol };

    void setDelayText(int tenths);

    Ui_SubwooferWindows *ui;
};
