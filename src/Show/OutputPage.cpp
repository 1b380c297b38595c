/*
 * Turns a slider move or a typed value into at most one report: the addressed row takes the value
 * while input is paused, and its code is sent only if the row says it changed.
 */
#include "OutputPage.h"

#include "InputPause.h"

OutputPage::OutputPage(const ChannelPageTraits &traits, QWidget *parent)
    : PhasedChannelPage(traits, parent)
{
}

// A row's index is its place in the order of these calls, so that order must match the numbers the
// slots pass.
void OutputPage::addLevelRow(QSlider *slider, QLineEdit *edit, quint8 *field, qint8 code)
{
    m_levels.append(LevelRow(slider, edit, field, code));
}

void OutputPage::levelSliderMoved(int row, int value)
{
    if (!acceptInput)
        return;
    bool changed = false;
    {
        const InputPause pause(acceptInput);
        changed = m_levels[row].takeSlider(value);
    }
    finishLevelEdit(row, changed);
}

void OutputPage::levelTyped(int row)
{
    if (!acceptInput)
        return;
    bool changed = false;
    {
        const InputPause pause(acceptInput);
        changed = m_levels[row].takeText();
    }
    finishLevelEdit(row, changed);
}

void OutputPage::finishLevelEdit(int row, bool changed)
{
    if (changed)
        sendDataChange(pageTraits().channel, m_levels.at(row).code(), -1);
}

void OutputPage::refreshLevels()
{
    for (LevelRow &row : m_levels)
        row.show();
}

void OutputPage::refreshOwnControls()
{
    refreshLevels();
}
