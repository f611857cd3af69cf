#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"
#include "TessaryUI/Motion/Motion.h"

#include <optional>

namespace tessary::ui {

/// What a state symbol shows of one task.
struct StateFace {
    enum class Kind { found, waiting, working, done, needsAction, off };

    Kind kind = Kind::waiting;
    /// The number of findings, for `found`.
    int count = 0;

    static StateFace found(int count) { return {Kind::found, count}; }
    static StateFace waiting() { return {Kind::waiting, 0}; }
    static StateFace working() { return {Kind::working, 0}; }
    static StateFace done() { return {Kind::done, 0}; }
    static StateFace needsAction() { return {Kind::needsAction, 0}; }
    static StateFace off() { return {Kind::off, 0}; }

    /// Only `found` faces compare their numbers.
    friend bool operator==(const StateFace& a, const StateFace& b)
    {
        return a.kind == b.kind && (a.kind != Kind::found || a.count == b.count);
    }
};

/// A small circular badge telling a task's state: a count, waiting, working (a dashed ring that turns
/// for a limited time), done (a check drawn when the face has just turned to done), needing action, or
/// off. Numbers are points.
namespace StateSymbol {

/// How a face is drawn.
enum class Form {
    /// A disc in the primary ink with the number on it.
    count,
    /// A plain ring in the tertiary ink.
    ring,
    /// The dashed ring, still.
    dashedRing,
    /// The dashed ring turning on a loop layer.
    turningRing,
    /// The check badge playing its entrance.
    drawnCheck,
    /// The finished check badge, still.
    check,
    /// A ring in the danger ink with a key.
    action,
    /// A ring in the tertiary ink with a bar across.
    offRing,
};

Form form(const StateFace& face, bool drawDone, bool offscreen);
/// Whether the check is drawn with motion after the face changed from `from` to `to`: only on a change
/// into done.
bool drawDoneAfter(const StateFace& from, const StateFace& to);

/// Every ring's stroke: a twelfth of the badge, at least 1.5.
double ringWidth(double size);
/// The length of each of the ten dashes and ten gaps around a ring of `side` with strokes of `line`.
double dashLength(double side, double line);
/// The count's text: half the badge for one digit, 0.4 of it for more.
double countFontSize(int count, double size);
inline constexpr double checkSymbolShare = 0.46;
inline constexpr double keySymbolShare = 0.44;
inline constexpr double offBarShare = 0.42;

/// "transform.rotation.z" 0 → −2π over 2.4 s, linear, without end: one clockwise turn.
LayerAnimation turnLoop();
/// A change of face: ease-out over 0.18 s; reduced, ease-in-out over 0.15 s.
std::optional<Animation> faceAnimation(bool reduce);

} // namespace StateSymbol

} // namespace tessary::ui
