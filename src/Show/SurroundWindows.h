#pragma once
// The surround output page, channel 7: a five-band equaliser (bands 4 and 5
// edited on the chart only), the surround level and the music, microphone
// and effect levels sent into the surround.

#include "OutputPage.h"

class Ui_SurroundWindows;

class SurroundWindows : public OutputPage
{
    Q_OBJECT

public:
    explicit SurroundWindows(QWidget *parent = nullptr);
    ~SurroundWindows() override;

public slots:
    void setText() override;
    // The form's row names do not follow their roles: Main is the music
    // send, MusVol the microphone send, MicVol the effect send.
    void on_horizontalSlider_Main_valueChanged(int value);
    void on_lineEdit_Main_editingFinished();
    void on_horizontalSlider_MusVol_valueChanged(int value);
    void on_lineEdit_MusVol_editingFinished();
    void on_horizontalSlider_MicVol_valueChanged(int value);
    void on_lineEdit_MicVol_editingFinished();
    void on_horizontalSlider_SurVol_valueChanged(int value);
    void on_lineEdit_SurVol_editingFinished();

private:
    // In the order the refresh shows them.
    enum Level { MusicSend, MicSend, EffectSend, SurVol };

    Ui_SurroundWindows *ui;
};
