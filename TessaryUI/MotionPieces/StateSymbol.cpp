/*
 * Chooses the form a state is drawn in and supplies the measures and motion for it. Offscreen
 * drawing gets still forms in place of the turning ring and the drawn check.
 */
#include "TessaryUI/MotionPieces/StateSymbol.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessary::ui::StateSymbol {

namespace {

double side(double points) { return std::isfinite(points) && points > 0 ? points : 0; }

} // namespace

Form form(const StateFace& face, bool drawDone, bool offscreen)
{
    switch (face.kind) {
    case StateFace::Kind::found:
        return Form::count;
    case StateFace::Kind::waiting:
        return Form::ring;
    case StateFace::Kind::working:
        return offscreen ? Form::dashedRing : Form::turningRing;
    case StateFace::Kind::done:
        return drawDone && !offscreen ? Form::drawnCheck : Form::check;
    case StateFace::Kind::needsAction:
        return Form::action;
    case StateFace::Kind::off:
        return Form::offRing;
    }
    return Form::ring;
}

// Only a change into done draws the check; going from done to done does not replay it.
bool drawDoneAfter(const StateFace& from, const StateFace& to)
{
    return to.kind == StateFace::Kind::done && from.kind != StateFace::Kind::done;
}

// Size 24 gives a width of 2; below 18 the floor of 1.5 holds.
double ringWidth(double size) { return std::max(side(size) / 12, 1.5); }

double dashLength(double sideLength, double line)
{
    return std::max(side(sideLength) - side(line), 0.0) * std::numbers::pi / 20;
}

double countFontSize(int count, double size) { return (count < 10 ? 0.5 : 0.4) * side(size); }

LayerAnimation turnLoop()
{
    // A full turn ends at the angle where it began, so the repeat is seamless.
    LayerAnimation turn = LayerAnimation::basic("transform.rotation.z", {0}, {-2 * std::numbers::pi}, 2.4);
    turn.repeatCount = LayerAnimation::withoutEnd;
    return turn;
}

std::optional<Animation> faceAnimation(bool reduce) { return Motion::animation(motion::easeOut018, reduce); }

} // namespace tessary::ui::StateSymbol
