#pragma once
// The page the user works in: the three master volumes above the tab widget
// of the seven channel pages. It stores a master volume the moment it
// changes, passes every page's report on, and refreshes the shown page.

#include <QWidget>

#include "MessageCtl.h"

class QLineEdit;
class QSlider;
class Ui_HomeWindow;

class HomeWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HomeWindow(QWidget *parent = nullptr);
    ~HomeWindow() override;

    // The three master volumes and the page on the current tab, from the
    // parameter block; reports nothing.
    void updateData();
    void updatePage(int index);
    void retranslateTabs();

    void setMusVolText(int value);
    void setMicVolText(int value);
    void setEffVolText(int value);
    void setMusVolSlider(int value);
    void setMicVolSlider(int value);
    void setEffVolSlider(int value);

signals:
    void sigDataChange(MessageCtl msg);

public slots:
    void onSliderValue(int row);
    void on_Slider_MusVol_valueChanged(int value);
    void on_Slider_MicVol_valueChanged(int value);
    void on_Slider_EffVol_valueChanged(int value);
    void on_lineEdit_MusVol_editingFinished();
    void on_lineEdit_MicVol_editingFinished();
    void on_lineEdit_EffVol_editingFinished();
    void on_tabWidget_currentChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    // One master volume: its widgets and where it lives.
    struct VolumeRow
    {
        QSlider *slider;
        QLineEdit *field;
        int record;
        int channel;
    };

    void connectPages();
    void sendDataChange(int channel, int code, int index);
    void sliderMoved(int row, int value);
    void volumeTyped(int row);
    void showVolume(int row);
    VolumeRow volumeRow(int row) const;

    Ui_HomeWindow *ui;
    quint8 acceptInput = 0;
};
