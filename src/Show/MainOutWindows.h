#pragma once
// The main-output page, channel 8: a five-band equaliser, the main level, the
// music, microphone and effect levels sent into the main output, and the
// hidden left and right mute and phase switches.

#include "OutputPage.h"

class Ui_MainOutWindows;

class MainOutWindows : public OutputPage
{
    Q_OBJECT

public:
    explicit MainOutWindows(QWidget *parent = nullptr);
    ~MainOutWindows() override;

public slots:
    void CheckedLeftMute_slot(bool on);
    void CheckedRightMute_slot(bool on);
    void setText() override;
    void on_horizontalSlider_Main_valueChanged(int value);
    void on_lineEdit_Main_editingFinished();
    void on_horizontalSlider_MusVol_valueChanged(int value);
    void on_lineEdit_MusVol_editingFinished();
    void on_horizontalSlider_MicVol_valueChanged(int value);
    void on_lineEdit_MicVol_editingFinished();
    void on_horizontalSlider_EffVol_valueChanged(int value);
    void on_lineEdit_EffVol_editingFinished();

protected:
    void refreshPhase() override;

private:
    enum Level { Main, MusVol, MicVol, EffVol };

    void takeMute(quint8 &field, qint8 code, bool on);

    Ui_MainOutWindows *ui;
};
