#pragma once
// The selection animation of the chart: a 100 ms animation after every
// selection change, then a 300 ms pulse that toggles the selected handle's
// size. Its steps are connected to the chart, which redraws on each.

class QObject;
class QTimer;
class QVariantAnimation;

class ChartPulse
{
public:
    // The animation and the timer are children of the owner.
    explicit ChartPulse(QObject *owner);

    QVariantAnimation *animation() const { return anim; }
    QTimer *timer() const { return pulseTimer; }

    void restartAnimation();
    // Starts the pulse over with a full period, or stops it.
    void keepPulsing(bool on);
    // Between a radius factor of exactly 1.0 and 1.3.
    void toggle() { pulseScale = pulseScale < 1.2f ? 1.3f : 1.0f; }
    float scale() const { return pulseScale; }

private:
    QVariantAnimation *anim = nullptr;
    QTimer *pulseTimer = nullptr;
    float pulseScale = 1.0f;
};
