#pragma once
// Two-state switch: a track with a knob that slides right when on and left
// when off, with a short text in the half the knob leaves free.

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

class SwitchButton : public QWidget
{
    Q_OBJECT
public:
    enum ButtonStyle {
        ButtonStyle_Rect = 0,      // rounded rectangle track, half-width knob
        ButtonStyle_CircleIn = 1,  // capsule track, circle knob inside it
        ButtonStyle_CircleOut = 2, // inset track, circle knob taller than it
        ButtonStyle_Image = 3      // a picture per state, no track or text
    };
    Q_ENUM(ButtonStyle)

    explicit SwitchButton(QWidget *parent = nullptr);

    bool isChecked() const { return checked; }
    ButtonStyle getButtonStyle() const { return buttonStyle; }
    QColor getBgColorOff() const { return bgColorOff; }
    QColor getBgColorOn() const { return bgColorOn; }
    QColor getSliderColorOff() const { return sliderColorOff; }
    QColor getSliderColorOn() const { return sliderColorOn; }
    QColor getTextColorOff() const { return textColorOff; }
    QColor getTextColorOn() const { return textColorOn; }
    QString getTextOff() const { return textOff; }
    QString getTextOn() const { return textOn; }
    QString getImageOff() const { return imageOff; }
    QString getImageOn() const { return imageOn; }
    int getSpace() const { return space; }
    int getRectRadius() const { return rectRadius; }
    int getKnobStep() const { return knobStep; }
    int getKnobX() const { return knobX; }
    int getKnobTargetX() const { return knobTargetX; }
    bool isAnimating() const;

signals:
    void checkedChanged(bool checked);

public slots:
    void updateValue();
    void setChecked(bool checked);
    void setButtonStyle(SwitchButton::ButtonStyle buttonStyle);
    void setBgColor(const QColor &bgColorOff, const QColor &bgColorOn);
    void setSliderColor(const QColor &sliderColorOff, const QColor &sliderColorOn);
    void setTextColor(const QColor &textColorOff, const QColor &textColorOn);
    void setText(const QString &textOff, const QString &textOn);
    void setImage(const QString &imageOff, const QString &imageOn);
    void setSpace(int space);
    void setRectRadius(int rectRadius);
    // From this call on, setChecked slides the knob too; there is no way back.
    void ChangeBug();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int endPosition(bool on, int current) const;
    int stepForWidth() const;
    void startMove();
    void drawTrack(QPainter &p) const;
    void drawKnob(QPainter &p) const;
    void drawText(QPainter &p) const;
    void drawImage(QPainter &p) const;

    bool checked = false;
    ButtonStyle buttonStyle = ButtonStyle_Rect;
    QColor bgColorOff{189, 195, 199};
    QColor bgColorOn{169, 224, 108};
    QColor sliderColorOff{242, 242, 240};
    QColor sliderColorOn{242, 242, 240};
    QColor textColorOff{255, 255, 255};
    QColor textColorOn{255, 255, 255};
    QString textOff;
    QString textOn;
    QString imageOff;
    QString imageOn;
    int space = 2;
    int rectRadius = 5;
    int knobStep = 0;
    int knobX = 0;
    int knobTargetX = 0;
    QTimer *animTimer = nullptr;
    bool animateSetChecked = false;
};
