#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"
#include "TessaryUI/Shapes/Shape.h"

#include <array>
#include <string>

namespace tessary::ui {

/// A disc in the accent gradient with a check mark on it that shows something is done. Shortly after
/// it is made the disc springs up from 60 % of its size while the mark draws itself from its first
/// point to its last; under reduced motion the finished badge fades in. It plays once: a change of
/// appearance recolours it without playing again.
namespace CheckDraw {

/// Where the disc and the mark lie in a frame (y downwards): the disc is the largest circle centred in
/// the frame, the mark a stroke of three points through it.
struct Geometry {
    Rect disc;
    std::array<Point, 3> check;
    double lineWidth = 1.5;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

/// Sizes that are not finite positive numbers give a disc of no size, centred.
Geometry geometry(Size frame);
/// The mark's line width for a disc of `side`: a tenth of it, at least 1.5.
double lineWidth(double side);
/// The still form's symbol: half the badge's size.
double symbolSize(double size);

/// The two layers of a badge and its one entrance. The disc shows nothing until `play`.
class Badge {
public:
    static constexpr const char* fadeKey = "fade";
    static constexpr const char* growKey = "grow";
    static constexpr const char* strokeKey = "stroke";

    explicit Badge(bool reduceMotion = false);

    /// "opacity" and "transform.scale" of the disc.
    const LayerModel& disc() const { return disc_; }
    /// "strokeEnd" of the mark.
    const LayerModel& check() const { return check_; }
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce) { reduceMotion_ = reduce; }
    bool played() const { return played_; }

    /// Sets the final state and adds the entrance from the start state: reduced, a "fade" of the disc
    /// (the reduced form of the 0.3 / 0.72 spring); otherwise the disc's "grow" spring from 0.6 and the
    /// mark's "stroke" over 0.35 s, together.
    void play();
    /// The entrance under `key` ended and is taken off its layer.
    void finished(const std::string& key);
    /// Final values shown and no entrance still running.
    bool isSettled() const;

private:
    LayerModel disc_;
    LayerModel check_;
    bool reduceMotion_;
    bool played_ = false;
};

} // namespace CheckDraw

} // namespace tessary::ui
