/*
 * Paints a slider in layers and converts between values and pixels. paintEvent fills one style
 * option and uses it for the scale, the style's groove and handle, and the jump marker, so that
 * all of them rest on the same geometry. Ticks and marker get their place from valueToPixelPos,
 * which works on the span that grooveSpan measures. When the press timer runs out, the slider goes
 * to the stored jump value.
 */
#include "DSlider.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

DSlider::DSlider(QWidget *parent)
    : QSlider(parent)
    , m_pressTimer(new QTimer(this))
{
    m_pressTimer->setSingleShot(true);
    connect(m_pressTimer, &QTimer::timeout, this, &DSlider::onTimerLPress);
}

DSlider::~DSlider() = default;

void DSlider::setJumpValue(int value)
{
    m_jumpValue = value;
    update();
}

void DSlider::setShowValueText(bool on)
{
    m_showValueText = on;
    update();
}

void DSlider::setShowJumpMarker(bool on)
{
    m_showJumpMarker = on;
    update();
}

void DSlider::onTimerLPress()
{
    // setValue would clamp a value outside the range to the nearer end. With a range of 0..180 the
    // initial 190 therefore means no jump, not a jump to 180.
    if (m_jumpValue < minimum() || m_jumpValue > maximum())
        return;
    setValue(m_jumpValue);
    // setValue itself sends sliderMoved only while the handle is held down; sent here, receivers
    // that follow drags hear of the jump too.
    emit sliderMoved(m_jumpValue);
}

int DSlider::grooveSpan(const QStyleOptionSlider &opt) const
{
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    return orientation() == Qt::Horizontal ? groove.width() - handle.width()
                                           : groove.height() - handle.height();
}

int DSlider::valueToPixelPos(const QStyleOptionSlider &opt, int value) const
{
    return QStyle::sliderPositionFromValue(minimum(), maximum(), value, grooveSpan(opt), opt.upsideDown);
}

int DSlider::pixelPosToValue(int position) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int start = orientation() == Qt::Horizontal ? groove.x() : groove.y();
    // The position is that of the handle's near edge, not its centre. With the groove starting at
    // 10, a span of 180, a range of 0..180 and upsideDown set, 145 becomes 135 and gives value 45.
    // Positions beyond the ends give the end values.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), position - start, grooveSpan(opt), opt.upsideDown);
}

QString DSlider::valueToDbText(int n)
{
    if (n == 0)
        return QStringLiteral("-∞");
    // One dB per step from 30 up, two below. Both formulas give -40 at 30, so the scale has no
    // jump there: 31 is -39dB, 29 is -42dB.
    if (n >= 30)
        return QString::number(n - 70) + QStringLiteral("dB");
    return QString::number(2 * n - 100) + QStringLiteral("dB");
}

void DSlider::wheelEvent(QWheelEvent *e)
{
    // Only the sign counts, so a fast turn still moves one step. setValue keeps the result within
    // the range.
    const int d = e->angleDelta().y();
    if (d > 0)
        setValue(value() + 1);
    else if (d < 0)
        setValue(value() - 1);
    e->accept();
}

void DSlider::mousePressEvent(QMouseEvent *e)
{
    // The base class may accept the event, so ignore() has to follow it to last.
    QSlider::mousePressEvent(e);
    // The page behind the slider also wants to see the press.
    e->ignore();
}

void DSlider::mouseReleaseEvent(QMouseEvent *e)
{
    QSlider::mouseReleaseEvent(e);
}

void DSlider::mouseMoveEvent(QMouseEvent *e)
{
    QSlider::mouseMoveEvent(e);
}

void DSlider::drawScale(QPainter &p, const QStyleOptionSlider &opt, QRect &labelRect) const
{
    const int w = width();
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // Makes a short mark about 4 px narrower than the handle: width 40 and handle 20 give 12..28.
    const int inset = (w - handle.width() + 4) / 2;
    const QColor black(0, 0, 0, 255);
    QFont labelFont(QStringLiteral("宋体"));
    labelFont.setPointSize(7);

    for (int k = 0; k < tickValues.size(); ++k) {
        const int v = tickValues.at(k);
        const int y = valueToPixelPos(opt, v) + handle.height() / 2;
        p.setPen(black);
        const bool longMark = v == 0 || v == 90 || v == 180;
        p.drawLine(longMark ? inset - 4 : inset, y, w - inset, y);

        // Moved before the label check, so the rectangle ends up at the last tick even if that has
        // no label; paintEvent draws the value text there.
        labelRect.moveCenter(QPoint(-13, y - 2));
        // A short label list leaves the remaining ticks without a label.
        if (k >= tickLabels.size())
            continue;
        p.setPen(black);
        p.setFont(labelFont);
        p.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter, tickLabels.at(k));
    }
}

void DSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QStyleOptionSlider opt;
    initStyleOption(&opt);

    QRect labelRect(0, 0, width(), 20);
    if (tickPosition() == QSlider::TicksBothSides && orientation() == Qt::Vertical && !tickValues.isEmpty())
        drawScale(p, opt, labelRect);

    // Only groove and handle: the scale above replaces the style's own ticks.
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    // Mark a hovered or pressed handle as QSlider does, so that the pages'
    // style sheet rules for a hovered handle take effect.
    if (isSliderDown()) {
        opt.activeSubControls = QStyle::SC_SliderHandle;
        opt.state |= QStyle::State_Sunken;
    } else if (underMouse()) {
        opt.activeSubControls = style()->hitTestComplexControl(QStyle::CC_Slider, &opt, mapFromGlobal(QCursor::pos()), this);
    }
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);

    if (m_showJumpMarker) {
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        // This is the handle's near edge; half a handle is added below so that the line runs
        // through the handle's centre when the slider stands at the jump value.
        const int pos = valueToPixelPos(opt, m_jumpValue);
        p.setPen(QColor(0, 255, 0));
        if (orientation() == Qt::Vertical) {
            const int y = groove.y() + pos + handle.height() / 2;
            p.drawLine(groove.left(), y, groove.right(), y);
        } else {
            const int x = groove.x() + pos + handle.width() / 2;
            p.drawLine(x, groove.top(), x, groove.bottom());
        }
    }

    if (m_showValueText) {
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(labelRect, Qt::AlignCenter, valueToDbText(value()));
    }
}
