#pragma once

#include "TessaryUI/Motion/Motion.h"

#include <QEasingCurve>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessary::ui::quick {

/// One animation as QML animations take it: a duration in milliseconds and an easing curve. Not
/// `animated` means the change happens at once.
class MotionAnimation {
    Q_GADGET
    QML_VALUE_TYPE(motionAnimation)
    Q_PROPERTY(bool animated MEMBER animated)
    Q_PROPERTY(int duration MEMBER duration)
    Q_PROPERTY(QEasingCurve easing MEMBER easing)

public:
    bool animated = false;
    int duration = 0;
    QEasingCurve easing;

    friend bool operator==(const MotionAnimation& a, const MotionAnimation& b)
    {
        return a.animated == b.animated && a.duration == b.duration && a.easing == b.easing;
    }
};

/// The animation as QML takes it; nothing is not animated.
MotionAnimation motionAnimation(const std::optional<Animation>& animation);

/// The kit's motion tokens for QML, with its one rule for reduced motion:
///     NumberAnimation { duration: anim.duration; easing: anim.easing }   // anim = Motion.standard(reduce)
class MotionTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON

public:
    explicit MotionTokens(QObject* parent = nullptr);

    /// The token of that name ("easeOut012" … "spring036"), reduced when `reduce` is true; not animated
    /// when its reduced form is none or the name is unknown.
    Q_INVOKABLE tessary::ui::quick::MotionAnimation named(const QString& token, bool reduce) const;
    /// The standard spring for a change of state; ease-in-out over 0.15 s when reduced.
    Q_INVOKABLE tessary::ui::quick::MotionAnimation standard(bool reduce) const;
    /// The slow spring; not animated when reduced.
    Q_INVOKABLE tessary::ui::quick::MotionAnimation slow(bool reduce) const;
};

} // namespace tessary::ui::quick
