#pragma once

#include "TessaryKit/motion/MotionSpec.h"
#include "TessaryUI/Motion/SpringCurve.h"

#include <QEasingCurve>
#include <QPointF>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace tessary::ui::quick {

/// A spring's motion over its settling duration as an easing curve, evaluated exactly at every step: the
/// spring's own value along the way (overshoot included) and exactly 1 at the end. Asked again for the
/// same spring, it gives an equal curve.
QEasingCurve springEasing(const motion::Spring& spring);

/// The springs behind the easing curves, `capacity` of them at most in one process.
///
/// A custom easing curve is a plain function of the progress, with no room for the spring it follows, so
/// each spring is given a slot of its own and each slot a function of its own, made from a template. The
/// same spring finds its slot again, so its curves compare equal. Past the last slot a spring is drawn as
/// a spline of ten cubic pieces instead: Qt 6.4 writes past its buffer for a spline of more.
template <std::size_t capacity>
class SpringEasings {
public:
    static constexpr int splinePieces = 10;

    static QEasingCurve of(const motion::Spring& spring)
    {
        if (auto function = slotFor(spring)) {
            QEasingCurve curve;
            curve.setCustomType(function);
            return curve;
        }
        QEasingCurve curve(QEasingCurve::BezierSpline);
        for (const CubicSegment& piece : SpringCurve::of(spring).bezierSpline(splinePieces))
            curve.addCubicBezierSegment(QPointF(piece.control1x, piece.control1y),
                                        QPointF(piece.control2x, piece.control2y), QPointF(piece.endx, piece.endy));
        return curve;
    }

private:
    struct Slot {
        motion::Spring spring;
        SpringCurve curve;
        double duration;
    };

    // Bit for bit, so that even a spring of NaNs finds its slot again.
    static bool same(const motion::Spring& a, const motion::Spring& b)
    {
        return std::bit_cast<std::uint64_t>(a.response) == std::bit_cast<std::uint64_t>(b.response) &&
               std::bit_cast<std::uint64_t>(a.damping) == std::bit_cast<std::uint64_t>(b.damping);
    }

    static QEasingCurve::EasingFunction slotFor(const motion::Spring& spring)
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t index = 0; index < used_; ++index)
            if (same(slots_[index]->spring, spring))
                return function(index);
        if (used_ == capacity)
            return nullptr;
        const SpringCurve curve = SpringCurve::of(spring);
        slots_[used_].emplace(Slot{spring, curve, curve.settlingDuration()});
        return function(used_++);
    }

    // A slot is filled once, before its function is handed out, and never changes again; animations
    // running on other threads read only slots whose curves reached them.
    template <std::size_t index>
    static qreal follow(qreal progress)
    {
        const Slot& slot = *slots_[index];
        if (progress >= 1 || !(slot.duration > 0))
            return 1;
        if (progress <= 0)
            return 0;
        return slot.curve.value(progress * slot.duration);
    }

    template <std::size_t... index>
    static constexpr std::array<QEasingCurve::EasingFunction, capacity> functionsOf(std::index_sequence<index...>)
    {
        return {&follow<index>...};
    }

    static QEasingCurve::EasingFunction function(std::size_t index)
    {
        static constexpr auto functions = functionsOf(std::make_index_sequence<capacity>());
        return functions[index];
    }

    static inline std::mutex mutex_;
    static inline std::size_t used_ = 0;
    static inline std::array<std::optional<Slot>, capacity> slots_;
};

} // namespace tessary::ui::quick
