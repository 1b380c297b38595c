#pragma once
// One level row of an output page: a 0..80 slider and a line edit over one
// byte of the parameter block, reported with its own parameter code.

#include <QtGlobal>
#include <QString>

class QLineEdit;
class QSlider;

class LevelRow
{
public:
    static constexpr int kMaxLevel = 80;

    LevelRow() = default;
    LevelRow(QSlider *slider, QLineEdit *edit, quint8 *field, qint8 code);

    qint8 code() const { return m_code; }

    // The typed text as the device takes it: base 10, nothing filtered out,
    // unreadable text as 0, held to 0..80.
    static int readLevel(const QString &text);

    // Each edit returns true when the byte changed and is to be reported.
    // The caller keeps the page's input flag clear around them, since they
    // write the row's own widgets.
    bool takeSlider(int value);
    bool takeText();

    // Refresh: the slider, then the text, from the stored byte as it is.
    void show();

private:
    void showText(int level);

    QSlider *m_slider = nullptr;
    QLineEdit *m_edit = nullptr;
    quint8 *m_field = nullptr;
    qint8 m_code = 0;
};
