/*
 * Keeps a slider, a line edit and one stored byte in step, telling the caller through the return
 * value whether an edit changed the byte.
 */
#include "LevelRow.h"

#include <QLineEdit>
#include <QSlider>

#include <algorithm>

LevelRow::LevelRow(QSlider *slider, QLineEdit *edit, quint8 *field, qint8 code)
    : m_slider(slider), m_edit(edit), m_field(field), m_code(code)
{
}

int LevelRow::readLevel(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // "200" gives 80, "-5" gives 0 and "7a" gives 0.
    return ok ? std::clamp(n, 0, kMaxLevel) : 0;
}

bool LevelRow::takeSlider(int value)
{
    if (value == *m_field)
        return false;
    *m_field = static_cast<quint8>(value);
    showText(value);
    return true;
}

bool LevelRow::takeText()
{
    const int n = readLevel(m_edit->text());
    if (n == *m_field) {
        // The typed text may say something else ("95" while 80 holds):
        // show what is in force.
        showText(*m_field);
        return false;
    }
    *m_field = static_cast<quint8>(n);
    // The byte is already written, so a takeSlider call raised by this setValue finds no
    // difference.
    m_slider->setValue(n);
    showText(n);
    return true;
}

void LevelRow::show()
{
    m_slider->setValue(*m_field);
    showText(*m_field);
}

void LevelRow::showText(int level)
{
    m_edit->setText(QString::number(level));
}
