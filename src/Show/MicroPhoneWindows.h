#pragma once
// The microphone page: channel 2, record 1, seven equaliser bands, the two
// cuts and the feedback-eliminator mode.

#include "ChannelPage.h"

class Ui_MicroPhoneWindows;

class MicroPhoneWindows : public PhasedChannelPage
{
    Q_OBJECT

public:
    explicit MicroPhoneWindows(QWidget *parent = nullptr);
    ~MicroPhoneWindows() override;

public slots:
    void setText() override;
    void on_comboBox_MicMF_currentIndexChanged(int index);
    void on_horizontalSlider_Lcut_valueChanged(int value);
    void on_lineEdit_LCut_editingFinished();
    void on_horizontalSlider_Hcut_valueChanged(int value);
    void on_lineEdit_HCut_editingFinished();

protected:
    void refreshOwnControls() override;

private:
    Ui_MicroPhoneWindows *ui;
};
