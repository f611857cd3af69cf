#pragma once

#include "TessaryKit/motion/MotionSpec.h"
#include "TessaryUI/Motion/Motion.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// The pace of a layer animation: even, a cubic timing function, or a spring's own motion over its
/// settling duration.
struct LayerCurve {
    enum class Kind { linear, cubic, spring };

    Kind kind = Kind::linear;
    TimingFunction cubic;
    motion::Spring spring;

    static LayerCurve linear() { return {}; }
    static LayerCurve of(const motion::Curve& curve) { return {Kind::cubic, Motion::timingFunction(curve), {}}; }
    static LayerCurve of(const motion::Spring& spring) { return {Kind::spring, {}, spring}; }

    friend bool operator==(const LayerCurve&, const LayerCurve&) = default;
};

/// One animation of a layer property from `from` to `to`. A value is a list of numbers: one for a
/// scalar ("opacity"), several for a list ("locations"). A group runs its `group` animations together
/// on its own duration, curve and repeat; they have none of their own.
struct LayerAnimation {
    static constexpr double withoutEnd = std::numeric_limits<double>::infinity();

    std::string keyPath;
    std::vector<double> from;
    std::vector<double> to;
    /// Seconds of one pass.
    double duration = 0;
    LayerCurve curve;
    /// Passes run; `withoutEnd` for an endless loop.
    double repeatCount = 1;
    /// Each pass runs forward and then back, taking twice `duration`.
    bool autoreverses = false;
    std::vector<LayerAnimation> group;

    static LayerAnimation basic(std::string keyPath, std::vector<double> from, std::vector<double> to, double duration,
                                LayerCurve curve = LayerCurve::linear());
    /// A layer spring of the key path (`Motion::springAnimation`), lasting its settling duration.
    static LayerAnimation spring(std::string keyPath, const motion::Spring& spring, std::vector<double> from,
                                 std::vector<double> to);
    /// The timing's duration and curve (`Motion::basicAnimation`).
    static LayerAnimation timed(std::string keyPath, const motion::Timing& timing, std::vector<double> from,
                                std::vector<double> to);

    bool endless() const { return !(repeatCount < withoutEnd); }
    /// Seconds from start to end; infinite for an endless loop.
    double totalDuration() const;
    /// The share of the way from `from` to `to`, before the curve, `seconds` after the start: it runs
    /// 0 → 1 in each pass, and back to 0 in the second half of an autoreversing pass. Past the end it
    /// stays where the last pass ended.
    double passShare(double seconds) const;
    /// Whether the animation has ended `seconds` after its start.
    bool finished(double seconds) const { return seconds >= totalDuration(); }

    friend bool operator==(const LayerAnimation&, const LayerAnimation&) = default;
};

/// A layer as tests read it and views draw it: the animations running on it by the key they were added
/// under, and its own values by key path, which it shows where no animation moves it. One-shot motion
/// leaves the values at the final state and adds an animation from the start state; a finished one-shot
/// animation is taken off by whoever plays the layer.
struct LayerModel {
    struct Running {
        LayerAnimation animation;
        /// Which add this was: a key added again, even with an equal animation, starts over.
        std::uint64_t serial = 0;
        friend bool operator==(const Running&, const Running&) = default;
    };

    std::map<std::string, Running> animations;
    std::map<std::string, std::vector<double>> values;
    /// How many animations were ever added.
    std::uint64_t adds = 0;

    /// Adds under `key`, replacing what ran there.
    void add(const std::string& key, LayerAnimation animation);
    /// False when nothing ran under `key`.
    bool remove(const std::string& key);
    bool has(const std::string& key) const { return animations.contains(key); }
    /// The animation under `key`; nothing when none runs.
    const LayerAnimation* animation(const std::string& key) const;
    /// The layer's own value of the key path; `fallback` when it never got one.
    std::vector<double> value(const std::string& keyPath, std::vector<double> fallback = {}) const;
    double scalar(const std::string& keyPath, double fallback) const;
    void set(const std::string& keyPath, std::vector<double> value) { values[keyPath] = std::move(value); }

    friend bool operator==(const LayerModel&, const LayerModel&) = default;
};

} // namespace tessary::ui
