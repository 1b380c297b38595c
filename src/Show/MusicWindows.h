#pragma once
// The music input page: channel 1, record 0, seven equaliser bands, the two
// cuts, the input selector and the (hidden) input-gain selector.

#include "ChannelPage.h"

class Ui_MusicWindows;

class MusicWindows : public PhasedChannelPage
{
    Q_OBJECT

public:
    explicit MusicWindows(QWidget *parent = nullptr);
    ~MusicWindows() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void setText() override;
    void on_comboBox_MusInput_currentIndexChanged(int index);
    void on_comboBox_MusInputGain_currentIndexChanged(int index);
    void on_horizontalSlider_Lcut_valueChanged(int value);
    void on_horizontalSlider_Hcut_valueChanged(int value);
    void on_lineEdit_LCut_editingFinished();
    void on_lineEdit_HCut_editingFinished();

protected:
    void refreshOwnControls() override;

private:
    Ui_MusicWindows *ui;
};
