#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"
#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/LoopLayerView/WindowWatch.h"

#include <functional>
#include <memory>
#include <optional>

namespace tessary::ui {

/// One layer running one endless decorative animation, but only while it can be seen: its window can
/// be seen, motion is not reduced, and an optional time limit has not run out. The limit counts from
/// the moment the loop was first added after a restart, hidden time included; once it ran out the loop
/// stays off until a loop is set again. The motion pieces draw their layer over it.
class LoopLayer {
public:
    /// The key the loop runs under on the layer.
    static constexpr const char* loopKey = "tessary.loop";

    /// Nothing runs until the watch says the window can be seen.
    LoopLayer(std::optional<LayerAnimation> loop, bool reduceMotion, std::shared_ptr<Scheduler> scheduler,
              std::shared_ptr<WindowWatch> watch);
    ~LoopLayer();
    LoopLayer(const LoopLayer&) = delete;
    LoopLayer& operator=(const LoopLayer&) = delete;

    const LayerModel& layer() const { return layer_; }

    const std::optional<LayerAnimation>& loop() const { return loop_; }
    /// Stores the loop, clears the expiry and starts over: a fresh time limit, the loop from its start.
    void setLoop(std::optional<LayerAnimation> loop);

    const std::optional<double>& stopsAfter() const { return stopsAfter_; }
    /// Takes effect the next time the limit is armed; a pending limit keeps its time. A limit that is
    /// not a finite number is no limit.
    void setStopsAfter(std::optional<double> seconds);
    bool expired() const { return expired_; }
    bool deadlinePending() const { return deadline_.has_value(); }

    bool reduceMotion() const { return reduceMotion_; }
    /// Refreshes only when the value changed.
    void setReduceMotion(bool reduce);

    /// Draws or configures the layer for the current size and appearance; called by `redraw`.
    void setDraw(std::function<void()> draw);
    void redraw();

    /// Called after every change of the layer's animations.
    void onLayerChange(std::function<void()> changed) { layerChanged_ = std::move(changed); }

    /// Whether the loop runs on the layer now.
    bool isRunning() const { return layer_.has(loopKey); }
    /// Whether the conditions for running hold.
    bool shouldRun() const;
    /// Brings the loop in line with the conditions; with `restart`, takes it off first and drops the
    /// pending limit. A loop already running is never added again.
    void refresh(bool restart);

private:
    void deadlineFired();
    void changed();

    LayerModel layer_;
    std::optional<LayerAnimation> loop_;
    std::optional<double> stopsAfter_;
    bool expired_ = false;
    std::optional<Scheduler::Token> deadline_;
    bool reduceMotion_;
    std::function<void()> draw_;
    std::function<void()> layerChanged_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<WindowWatch> watch_;
};

} // namespace tessary::ui
