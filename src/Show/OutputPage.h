#pragma once
// What the centre, subwoofer, surround and main-output pages share beyond the
// channel-page pattern: their level rows (slider and line edit over one byte,
// 0..80, one report per change).
//
// A page adds its rows once, after initUi(), in the order its refresh shows
// them, and forwards the form's by-name slots:
//
//     addLevelRow(ui->horizontalSlider_Cen, ui->lineEdit_Cen, &record().volume, Code::Level);
//     void on_horizontalSlider_Cen_valueChanged(int v) { levelSliderMoved(Cen, v); }
//     void on_lineEdit_Cen_editingFinished()          { levelTyped(Cen); }
//
// The refresh shows the rows through refreshOwnControls().

#include "ChannelPage.h"
#include "LevelRow.h"

#include <QVector>

class OutputPage : public PhasedChannelPage
{
    Q_OBJECT

public:
    OutputPage(const ChannelPageTraits &traits, QWidget *parent);

protected:
    // The field lives in the static parameter block, so the pointer stays valid.
    void addLevelRow(QSlider *slider, QLineEdit *edit, quint8 *field, qint8 code);

    void levelSliderMoved(int row, int value);
    void levelTyped(int row);
    void refreshLevels();

    // Refresh step of the page's own controls: the level rows; a page with
    // more controls extends it.
    void refreshOwnControls() override;

private:
    void finishLevelEdit(int row, bool changed);

    QVector<LevelRow> m_levels;
};
