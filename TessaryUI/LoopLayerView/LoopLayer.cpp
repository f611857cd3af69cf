/*
 * Keeps one loop on a layer exactly in step with the conditions for showing it. Window news,
 * setters and the time limit all lead to `refresh`, which compares `shouldRun` with what the layer
 * holds and reports a change once.
 */
#include "TessaryUI/LoopLayerView/LoopLayer.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

LoopLayer::LoopLayer(std::optional<LayerAnimation> loop, bool reduceMotion, std::shared_ptr<Scheduler> scheduler,
                     std::shared_ptr<WindowWatch> watch)
    : loop_(std::move(loop)), reduceMotion_(reduceMotion), scheduler_(std::move(scheduler)), watch_(std::move(watch))
{
    // The callback holds a bare `this`, which is why the destructor replaces it.
    if (watch_)
        watch_->onChange([this] { refresh(false); });
    refresh(false);
}

LoopLayer::~LoopLayer()
{
    // Late timers and window news must find nothing to act on.
    if (watch_)
        watch_->onChange({});
    if (deadline_ && scheduler_)
        scheduler_->cancel(*deadline_);
}

void LoopLayer::setLoop(std::optional<LayerAnimation> loop)
{
    loop_ = std::move(loop);
    expired_ = false;
    refresh(true);
}

void LoopLayer::setStopsAfter(std::optional<double> seconds)
{
    stopsAfter_ = seconds && std::isfinite(*seconds) ? std::optional<double>(std::max(*seconds, 0.0)) : std::nullopt;
}

void LoopLayer::setReduceMotion(bool reduce)
{
    if (reduce == reduceMotion_)
        return;
    reduceMotion_ = reduce;
    refresh(false);
}

void LoopLayer::setDraw(std::function<void()> draw)
{
    draw_ = std::move(draw);
    redraw();
}

void LoopLayer::redraw()
{
    if (draw_)
        draw_();
}

bool LoopLayer::shouldRun() const { return loop_ && !reduceMotion_ && !expired_ && watch_ && watch_->canBeSeen(); }

void LoopLayer::refresh(bool restart)
{
    bool edited = false;
    if (restart) {
        edited = layer_.remove(loopKey);
        if (deadline_ && scheduler_)
            scheduler_->cancel(*deadline_);
        deadline_.reset();
    }
    if (shouldRun()) {
        if (!layer_.has(loopKey)) {
            layer_.add(loopKey, *loop_);
            edited = true;
            // A limit already pending is kept when the loop comes back. With a limit of 10
            // seconds, a loop hidden at 4 and shown at 7 still stops at 10.
            if (stopsAfter_ && !deadline_ && scheduler_)
                deadline_ = scheduler_->after(*stopsAfter_, [this] { deadlineFired(); });
        }
    } else if (layer_.remove(loopKey)) {
        edited = true;
    }
    // Removing and adding in one restart gives a single notice, sent once the layer is in its
    // final state.
    if (edited)
        changed();
}

void LoopLayer::deadlineFired()
{
    // Must be set before `refresh`, or `shouldRun` would still hold and the loop would stay.
    expired_ = true;
    deadline_.reset();
    refresh(false);
}

void LoopLayer::changed()
{
    if (layerChanged_)
        layerChanged_();
}

} // namespace tessary::ui
