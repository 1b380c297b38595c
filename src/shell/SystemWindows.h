#pragma once
// The volume-settings page: maximum and power-on volumes of music,
// microphone and effect, one slider and one number field per row. Every
// change is stored at once and reported; a maximum that pulls a master volume
// down reports that row on sigSliderValue and the lowered volume as a level
// change of its own.

#include <QWidget>

#include "MessageCtl.h"

class DSlider;
class QLineEdit;
class QSignalMapper;
class QToolButton;
class Ui_SystemWindows;

class SystemWindows : public QWidget
{
    Q_OBJECT

public:
    explicit SystemWindows(QWidget *parent = nullptr);
    ~SystemWindows() override;

    // The six rows from the parameter block; reports nothing.
    void updateData();

    // Rows 0..2 are the maximum volumes, 3..5 the power-on volumes of music,
    // microphone and effect; any other row gives row 0.
    DSlider *numToSlider(int row) const;
    QLineEdit *numToLineEdit(int row) const;

signals:
    void sigSliderValue(int row);
    void sigDataChange(MessageCtl msg);
    void sigUpSkin();

public slots:
    void onLineEditValue(int row);
    void all_Slider_slot(int row);
    void on_toolButton_mute_clicked();
    void on_toolButton_lock_clicked();
    void setText();
    void on_toolButton_RestoreFactory_clicked();
    void on_toolButton_Skin_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void mapSlider(DSlider *slider, QSignalMapper *mapper, int row);
    void sendDataChange(int channel, int code, int index);
    // Steps shared by a moved slider and a typed number of a maximum row,
    // after the maximum is stored and shown.
    void maximumLowered(int row, int value);
    void setPowerOnRow(int row, int value);

    Ui_SystemWindows *ui;
    quint8 busy = 0;
    QSignalMapper *mapper = nullptr;
};
