#pragma once
// A QSlider that paints its own dB scale beside the groove, moves one step per
// wheel event and lets presses travel on to its parent.

#include <QSlider>
#include <QString>
#include <QVector>

class QStyleOptionSlider;
class QTimer;

class DSlider : public QSlider
{
    Q_OBJECT
public:
    explicit DSlider(QWidget *parent = nullptr);
    ~DSlider() override;

    // Slider values that get a tick mark, and the label of each, in the same
    // order. The pages assign them once after their form is built.
    QVector<int> tickValues;
    QVector<QString> tickLabels;

    // Offset of a value's handle position from the start of the groove.
    int valueToPixelPos(const QStyleOptionSlider &opt, int value) const;
    // The inverse of valueToPixelPos for a widget coordinate.
    int pixelPosToValue(int position) const;
    static QString valueToDbText(int n);

    int jumpValue() const { return m_jumpValue; }
    void setJumpValue(int value);
    bool showValueText() const { return m_showValueText; }
    void setShowValueText(bool on);
    bool showJumpMarker() const { return m_showJumpMarker; }
    void setShowJumpMarker(bool on);
    QTimer *pressTimer() const { return m_pressTimer; }

public slots:
    void onTimerLPress();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    // Span the handle travels over: groove length minus handle length.
    int grooveSpan(const QStyleOptionSlider &opt) const;
    void drawScale(QPainter &p, const QStyleOptionSlider &opt, QRect &labelRect) const;

    QTimer *m_pressTimer = nullptr;
    int m_jumpValue = 190;
    bool m_showValueText = false;
    bool m_showJumpMarker = false;
};
