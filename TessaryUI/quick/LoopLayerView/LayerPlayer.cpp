/*
 * Plays a layer's animations on one clock and computes, when asked, what each key path shows.
 * `sync` matches the layer's animations with those already playing and starts the clock when there
 * are some; each tick drops the finished ones, announces new values and then names those that
 * ended. No moving value is stored: `value` derives it from the clock's time, the animation's
 * start time and its easing.
 */
#include "TessaryUI/quick/LoopLayerView/LayerPlayer.h"

#include "TessaryUI/quick/Glue/SpringEasing.h"

#include <cmath>

namespace tessary::ui::quick {

/// A clock that runs without end while the layer has something to move, ticking once a frame.
class LayerPlayer::Clock : public QAbstractAnimation {
public:
    explicit Clock(LayerPlayer* player) : QAbstractAnimation(player), player_(player) {}
    // A duration of -1 makes Qt run the animation until it is stopped.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { player_->tick(); }

private:
    LayerPlayer* player_;
};

QEasingCurve easingCurve(const LayerCurve& curve)
{
    switch (curve.kind) {
    case LayerCurve::Kind::linear:
        return QEasingCurve(QEasingCurve::Linear);
    case LayerCurve::Kind::spring:
        return springEasing(curve.spring);
    case LayerCurve::Kind::cubic:
        break;
    }
    QEasingCurve easing(QEasingCurve::BezierSpline);
    // The four numbers are x and y of the two control points; the segment starts at Qt's implied
    // (0, 0) and ends at (1, 1).
    const auto& points = curve.cubic.controlPoints;
    easing.addCubicBezierSegment(QPointF(points[0], points[1]), QPointF(points[2], points[3]), QPointF(1, 1));
    return easing;
}

LayerPlayer::LayerPlayer(QObject* parent) : QObject(parent), clock_(new Clock(this)) {}

// The clock is a child object and outlives the player's members; stopped here, it cannot tick into
// a player that is half gone.
LayerPlayer::~LayerPlayer() { clock_->stop(); }

// A stopped clock keeps its last time but starts again from 0, so 0 is the right start time for
// animations added while it rests.
qint64 LayerPlayer::now() const { return clock_->state() == QAbstractAnimation::Running ? clock_->currentTime() : 0; }

void LayerPlayer::sync(const LayerModel& layer)
{
    values_ = layer.values;
    if (layer.animations.empty())
        clock_->stop();
    // Read once, so that all animations new in this sync start at the same moment.
    const qint64 time = now();
    std::map<std::string, Playing> next;
    for (const auto& [key, running] : layer.animations) {
        const auto found = playing_.find(key);
        // The same key with the same serial is the same run and keeps its start time and easing;
        // another serial under that key starts over.
        if (found != playing_.end() && found->second.running.serial == running.serial)
            next.emplace(key, std::move(found->second));
        else
            next.emplace(key, Playing{running, easingCurve(running.animation.curve), time});
    }
    playing_ = std::move(next);
    // `playing_` is filled before the clock starts, since a tick that finds it empty stops the
    // clock.
    if (!playing_.empty() && clock_->state() != QAbstractAnimation::Running)
        clock_->start();
    emit valuesChanged();
}

bool LayerPlayer::playing() const { return !playing_.empty(); }

void LayerPlayer::tick()
{
    const qint64 time = now();
    QList<QString> ended;
    for (auto entry = playing_.begin(); entry != playing_.end();) {
        // Clock times are milliseconds: started at 250 and read at 1000, the animation is 0.75
        // seconds in.
        const double seconds = static_cast<double>(time - entry->second.startedAt) / 1000;
        if (entry->second.running.animation.finished(seconds)) {
            ended << QString::fromStdString(entry->first);
            entry = playing_.erase(entry);
        } else {
            ++entry;
        }
    }
    if (playing_.empty())
        clock_->stop();
    emit valuesChanged();
    // Sent last and from copied keys, because a receiver may call `sync`, which replaces
    // `playing_`.
    for (const QString& key : ended)
        emit finished(key);
}

std::vector<double> LayerPlayer::at(const Playing& playing, const LayerAnimation& animation) const
{
    // `animation` may be one part of a group; the timing and easing come from the outer animation,
    // so all parts move in step.
    const LayerAnimation& pace = playing.running.animation;
    const double seconds = static_cast<double>(now() - playing.startedAt) / 1000;
    const double share = playing.easing.valueForProgress(pace.passShare(seconds));
    std::vector<double> value(animation.to.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        // A component without a start value begins at its target and stands still. Otherwise, from
        // 1 to 0.4 at a share of 0.5 gives 0.7.
        const double from = index < animation.from.size() ? animation.from[index] : animation.to[index];
        value[index] = from + share * (animation.to[index] - from);
    }
    return value;
}

std::vector<double> LayerPlayer::value(const std::string& keyPath, std::vector<double> fallback) const
{
    // The animation added last wins where two move one key path.
    const Playing* latest = nullptr;
    const LayerAnimation* moving = nullptr;
    for (const auto& [key, playing] : playing_) {
        const LayerAnimation& animation = playing.running.animation;
        auto consider = [&](const LayerAnimation& part) {
            // Parts of one group share a serial, and the strict comparison keeps the first of them
            // that matches the key path.
            if (part.keyPath == keyPath && (!latest || playing.running.serial > latest->running.serial))
                latest = &playing, moving = &part;
        };
        consider(animation);
        for (const LayerAnimation& part : animation.group)
            consider(part);
    }
    if (moving)
        return at(*latest, *moving);
    const auto found = values_.find(keyPath);
    return found == values_.end() ? fallback : found->second;
}

double LayerPlayer::scalar(const std::string& keyPath, double fallback) const
{
    const std::vector<double> shown = value(keyPath, {fallback});
    // An empty value or one that is not finite gives way to the fallback, so bindings get a usable
    // number.
    return shown.empty() || !std::isfinite(shown.front()) ? fallback : shown.front();
}

} // namespace tessary::ui::quick
