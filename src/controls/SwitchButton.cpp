/*
 * Keeps an on/off state and animates a knob towards the end that belongs to it. A click flips the
 * state, reports it and calls startMove, which sets step and target and starts the timer; each
 * tick then runs updateValue until the knob arrives. Painting reads only the state, the knob
 * position and the look settings, so a change shows once update() is called. The image style skips
 * track, knob and text.
 */
#include "SwitchButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
    , imageOff(QStringLiteral(":/image/btncheckoff1.png"))
    , imageOn(QStringLiteral(":/image/btncheckon1.png"))
{
    knobStep = stepForWidth();
    animTimer = new QTimer(this);
    animTimer->setInterval(5);
    connect(animTimer, SIGNAL(timeout()), this, SLOT(updateValue()));

    QFont f(QStringLiteral("Microsoft Yahei"), 9);
    f.setWeight(QFont::Bold);
    f.setItalic(false);
    setFont(f);
}

bool SwitchButton::isAnimating() const
{
    return animTimer->isActive();
}

int SwitchButton::stepForWidth() const
{
    // Below 50 px width / 50 is 0 and the knob would never arrive.
    return qMax(1, width() / 50);
}

int SwitchButton::endPosition(bool on, int current) const
{
    if (!on)
        return 0;
    const int w = width();
    const int h = height();
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        // Rounds up for odd widths: 61 gives 31, where the 30 px half still ends at the right
        // edge.
        return w - w / 2;
    case ButtonStyle_CircleIn:
        return w - h;
    case ButtonStyle_CircleOut:
        // The knob of this style is h - space wide, so it ends flush with the right edge: 60 x 24
        // with space 2 gives 38, plus 22 is 60.
        return w - h + space;
    case ButtonStyle_Image:
        break;
    }
    return current;
}

void SwitchButton::startMove()
{
    // Starts from wherever the knob is now, so a click during a slide turns it round without a
    // jump.
    knobStep = stepForWidth();
    knobTargetX = endPosition(checked, knobTargetX);
    animTimer->start();
}

void SwitchButton::mousePressEvent(QMouseEvent *)
{
    checked = !checked;
    // Sent before the move starts: if a receiver sets the state back with setChecked, startMove
    // already aims at the final state.
    emit checkedChanged(checked);
    startMove();
}

void SwitchButton::setChecked(bool value)
{
    // Unlike a click, this function emits no checkedChanged, so a receiver may call it without
    // setting off another report.
    if (value == checked)
        return;
    checked = value;
    if (!animateSetChecked) {
        update();
        return;
    }
    startMove();
}

void SwitchButton::ChangeBug()
{
    animateSetChecked = true;
}

void SwitchButton::updateValue()
{
    if (checked) {
        // The knob may pass the target by less than one step and is put exactly on it by the next
        // tick, which also stops the timer. At width 160 the step is 3 and the target of the
        // rectangle style 80: the knob goes 78, 81, then 80.
        if (knobTargetX > knobX) {
            knobX += knobStep;
        } else {
            knobX = knobTargetX;
            animTimer->stop();
        }
    } else {
        if (knobTargetX < knobX) {
            knobX -= knobStep;
        } else {
            knobX = knobTargetX;
            animTimer->stop();
        }
    }
    update();
}

void SwitchButton::resizeEvent(QResizeEvent *)
{
    knobStep = stepForWidth();
    // Goes straight to the end position for the new size, without a slide.
    knobX = endPosition(checked, knobX);
    update();
}

void SwitchButton::setButtonStyle(SwitchButton::ButtonStyle style)
{
    buttonStyle = style;
    update();
}

void SwitchButton::setBgColor(const QColor &off, const QColor &on)
{
    bgColorOff = off;
    bgColorOn = on;
    update();
}

void SwitchButton::setSliderColor(const QColor &off, const QColor &on)
{
    sliderColorOff = off;
    sliderColorOn = on;
    update();
}

void SwitchButton::setTextColor(const QColor &off, const QColor &on)
{
    textColorOff = off;
    textColorOn = on;
    update();
}

void SwitchButton::setText(const QString &off, const QString &on)
{
    textOff = off;
    textOn = on;
    update();
}

void SwitchButton::setImage(const QString &off, const QString &on)
{
    imageOff = off;
    imageOn = on;
    update();
}

void SwitchButton::setSpace(int value)
{
    space = value;
    update();
}

void SwitchButton::setRectRadius(int value)
{
    rectRadius = value;
    update();
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (buttonStyle == ButtonStyle_Image) {
        drawImage(p);
        return;
    }
    drawTrack(p);
    drawKnob(p);
    drawText(p);
}

void SwitchButton::drawTrack(QPainter &p) const
{
    const int w = width();
    const int h = height();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(checked ? bgColorOn : bgColorOff);
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        p.drawRoundedRect(QRect(0, 0, w, h), rectRadius, rectRadius);
        break;
    case ButtonStyle_CircleIn: {
        const int r = h / 2;
        QPainterPath path;
        path.moveTo(r, 0);
        // Angles run counterclockwise from three o'clock: this arc goes from the top over the left
        // side to the bottom, the second one from the bottom over the right side back to the top.
        path.arcTo(QRectF(0, 0, h, h), 90, 180);
        path.lineTo(w - r, h);
        path.arcTo(QRectF(w - h, 0, h, h), 270, 180);
        path.lineTo(r, 0);
        p.drawPath(path);
        break;
    }
    case ButtonStyle_CircleOut:
        p.drawRoundedRect(QRect(space, space, w - 2 * space, h - 2 * space), rectRadius, rectRadius);
        break;
    case ButtonStyle_Image:
        break;
    }
    p.restore();
}

void SwitchButton::drawKnob(QPainter &p) const
{
    const int w = width();
    const int h = height();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(checked ? sliderColorOn : sliderColorOff);
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        // The gap of space stays on all sides in both end positions: at width 60 and space 2 the
        // knob covers 2..28 when off and 32..58 when on.
        p.drawRoundedRect(QRect(knobX + space, space, w / 2 - 2 * space, h - 2 * space), rectRadius, rectRadius);
        break;
    case ButtonStyle_CircleIn: {
        const int d = h - 2 * space;
        p.drawEllipse(QRect(knobX + space, space, d, d));
        break;
    }
    case ButtonStyle_CircleOut: {
        // At height 24 and space 2 the knob is 22 high and the track 20, so it stands out by 1 px
        // above and below.
        const int d = h - space;
        p.drawEllipse(QRect(knobX, space / 2, d, d));
        break;
    }
    case ButtonStyle_Image:
        break;
    }
    p.restore();
}

void SwitchButton::drawText(QPainter &p) const
{
    const int w = width();
    const int h = height();
    p.save();
    p.setPen(checked ? textColorOn : textColorOff);
    p.setFont(font());
    if (checked)
        p.drawText(QRect(0, 0, w / 2 + 2 * space, h), Qt::AlignCenter, textOn);
    else
        p.drawText(QRect(w / 2, 0, w / 2 - space, h), Qt::AlignCenter, textOff);
    p.restore();
}

void SwitchButton::drawImage(QPainter &p) const
{
    // Loaded from its path at every paint, so setImage needs no loading of its own; a picture that
    // can't be loaded leaves the widget blank.
    QPixmap pix(checked ? imageOn : imageOff);
    if (pix.isNull())
        return;
    pix = pix.scaled(pix.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int cx = (width() - 1) / 2;
    const int cy = (height() - 1) / 2;
    p.drawPixmap(cx - pix.width() / 2, cy - pix.height() / 2, pix);
}
