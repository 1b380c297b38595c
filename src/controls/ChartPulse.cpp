/*
 * Runs the short selection animation from its start on request, and starts or stops the repeating
 * timer behind the pulse; starting a running timer begins its period anew.
 */
#include "ChartPulse.h"

#include <QTimer>
#include <QVariantAnimation>

ChartPulse::ChartPulse(QObject *owner)
{
    anim = new QVariantAnimation(owner);
    anim->setStartValue(0);
    anim->setEndValue(10);
    anim->setDuration(100);
    pulseTimer = new QTimer(owner);
    pulseTimer->setSingleShot(false);
}

void ChartPulse::restartAnimation()
{
    anim->stop();
    anim->start();
}

void ChartPulse::keepPulsing(bool on)
{
    if (on)
        pulseTimer->start(300);
    else if (pulseTimer->isActive())
        pulseTimer->stop();
}
