/*
 * Animates or computes values that a host item binds to: a scale bump, a fade and rise on first
 * appearance, and a hover lift. The host's environment is looked up at component completion, and
 * the subclasses ask the shared base about reduced motion and offscreen drawing. The bump and the
 * arrival run Qt animations that write back through their own property setters, whose signals
 * refresh the host's bindings. The hover lift runs no animation itself and derives its look from a
 * flag.
 */
#include "TessaryUI/quick/MotionPieces/ModifierMotion.h"

#include "TessaryUI/MotionPieces/MotionModifiers.h"
#include "TessaryUI/quick/Environment/Environment.h"
#include "TessaryUI/quick/Environment/SystemSettings.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Glue/SpringEasing.h"

#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <cmath>
#include <string_view>

namespace tessary::ui::quick {

ModifierMotion::ModifierMotion(QObject* parent) : QObject(parent) {}

void ModifierMotion::componentComplete()
{
    // The host item is the parent QML gives an object declared inside it.
    if (parent()) {
        environment_ = Environment::of(parent());
    }
    // Set before completed() runs, because Arrive emits shownChanged from there and its getters
    // consult complete() when bindings read them again.
    complete_ = true;
    completed();
}

bool ModifierMotion::reduceMotion() const
{
    return environment_ ? environment_->reduceMotion() : SystemSettings::shared().reduceMotion();
}

bool ModifierMotion::offscreen() const { return environment_ && environment_->offscreen(); }

Bump::Bump(QObject* parent) : ModifierMotion(parent), animation_(new QSequentialAnimationGroup(this))
{
    // bumping shares scaleChanged as its notifier, and stopping the group writes no scale, so the
    // end of the run has to be announced here.
    connect(animation_, &QAbstractAnimation::finished, this, &Bump::scaleChanged);
}

void Bump::setTrigger(const QVariant& trigger)
{
    // QVariant can call values of different numeric types equal, such as int 1 and double 1.0, so
    // the type is compared too and that switch counts as a change.
    if (trigger == trigger_ && trigger.metaType() == trigger_.metaType())
        return;
    trigger_ = trigger;
    // The value the host starts with bumps nothing.
    if (complete()) {
        if (const auto frames = tessary::ui::Bump::keyframes(peak_, reduceMotion())) {
            // A bump under way is cut short and its steps deleted, since the group owns them.
            // scale_ stays where it was, and as the new steps have no start value, each begins at
            // the scale it finds, so nothing jumps.
            animation_->stop();
            animation_->clear();
            for (const tessary::ui::Bump::Keyframe& frame : *frames) {
                auto* step = new QPropertyAnimation(this, "scale", animation_);
                step->setEndValue(frame.scale);
                step->setDuration(static_cast<int>(std::lround(frame.duration * 1000)));
                step->setEasingCurve(springEasing(frame.spring));
                animation_->addAnimation(step);
            }
            ++bumps_;
            animation_->start();
        }
    }
    emit triggerChanged();
}

bool Bump::bumping() const { return animation_->state() == QAbstractAnimation::Running; }

void Bump::setPeak(qreal peak)
{
    if (peak == peak_)
        return;
    peak_ = peak;
    emit peakChanged();
}

void Bump::setScale(qreal scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    emit scaleChanged();
}

Arrive::Arrive(QObject* parent) : ModifierMotion(parent) {}

void Arrive::setIndex(int index)
{
    if (index == index_)
        return;
    index_ = index;
    emit indexChanged();
}

qreal Arrive::opacity() const
{
    // During the arrival the animated field counts; otherwise the look is derived from shown_, so
    // what the field last held doesn't matter.
    return moving_ ? opacity_ : tessary::ui::Arrive::look(shown_, complete() && offscreen(), reduceMotion()).opacity;
}

qreal Arrive::rise() const
{
    return moving_ ? rise_ : tessary::ui::Arrive::look(shown_, complete() && offscreen(), reduceMotion()).offsetY;
}

void Arrive::setOpacity(qreal opacity)
{
    opacity_ = opacity;
    emit shownChanged();
}

void Arrive::setRise(qreal rise)
{
    rise_ = rise;
    emit shownChanged();
}

void Arrive::completed()
{
    if (!tessary::ui::Arrive::startsOnAppear(shown_, offscreen())) {
        emit shownChanged();
        return;
    }
    const bool reduce = reduceMotion();
    const auto animation = tessary::ui::Arrive::animation(reduce);
    const tessary::ui::Arrive::Look from = tessary::ui::Arrive::look(false, false, reduce);
    shown_ = true;
    if (!animation) {
        emit shownChanged();
        return;
    }
    // Arrives once per item: `shown` stays true, whatever the index does later.
    moving_ = true;
    // The getters now return these fields, so they hold the starting look through the pause too,
    // before either animation has begun to write.
    opacity_ = from.opacity;
    rise_ = from.offsetY;
    delay_ = static_cast<int>(std::lround(tessary::ui::Arrive::delay(index_, reduce) * 1000));
    auto* run = new QSequentialAnimationGroup(this);
    if (delay_ > 0)
        run->addPause(delay_);
    auto* together = new QParallelAnimationGroup(run);
    for (const char* property : {"opacity", "rise"}) {
        auto* move = new QPropertyAnimation(this, property, together);
        // These targets need to agree with the look of a shown item, which the getters switch to
        // at the end; a difference would show as a jump.
        move->setEndValue(property == std::string_view("opacity") ? 1.0 : 0.0);
        move->setDuration(durationMilliseconds(*animation));
        move->setEasingCurve(easingCurve(*animation));
    }
    run->addAnimation(together);
    connect(run, &QAbstractAnimation::finished, this, [this] {
        moving_ = false;
        emit shownChanged();
    });
    // Sent before the start because nothing writes the properties during a pause, while shown and
    // delay have already changed.
    emit shownChanged();
    run->start(QAbstractAnimation::DeleteWhenStopped);
}

HoverLift::HoverLift(QObject* parent) : ModifierMotion(parent) {}

void HoverLift::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    emit hoveringChanged();
}

qreal HoverLift::highlightOpacity() const
{
    return tessary::ui::HoverLift::look(hovering_, reduceMotion()).highlightOpacity;
}
qreal HoverLift::scale() const { return tessary::ui::HoverLift::look(hovering_, reduceMotion()).scale; }
qreal HoverLift::shadowOpacity() const { return tessary::ui::HoverLift::look(hovering_, reduceMotion()).shadowOpacity; }
qreal HoverLift::shadowRadius() const { return tessary::ui::HoverLift::look(hovering_, reduceMotion()).shadowRadius; }
qreal HoverLift::shadowY() const { return tessary::ui::HoverLift::look(hovering_, reduceMotion()).shadowY; }
// Doesn't ask about reduced motion, unlike the getters above, which pass it to look().
int HoverLift::duration() const { return durationMilliseconds(tessary::ui::HoverLift::animation); }
QEasingCurve HoverLift::easing() const { return easingCurve(tessary::ui::HoverLift::animation); }

} // namespace tessary::ui::quick
