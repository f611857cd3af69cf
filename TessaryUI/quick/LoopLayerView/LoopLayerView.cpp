/*
 * Joins a `LoopLayer`, which holds the loop and its conditions, to a `LayerPlayer`, which works
 * out the moving values, and offers both to QML. A change of the layer comes in through
 * `layerChanged`, which syncs the player and then announces a changed running or expired state.
 * The player's own signal is passed on as `shownChanged`.
 */
#include "TessaryUI/quick/LoopLayerView/LoopLayerView.h"

#include "TessaryUI/quick/LoopLayerView/ItemWindowWatch.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"

#include <QtMath>

#include <cmath>

namespace tessary::ui::quick {

LoopLayerView::LoopLayerView(QQuickItem* parent)
    : QQuickItem(parent),
      scheduler_(std::make_shared<TimerScheduler>()),
      layer_(std::make_unique<LoopLayer>(std::nullopt, false, scheduler_, std::make_shared<ItemWindowWatch>(this)))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // Set in the body, when `player_`, which is declared after `layer_` and used by the callback,
    // exists.
    layer_->onLayerChange([this] { layerChanged(); });
    connect(&player_, &LayerPlayer::valuesChanged, this, &LoopLayerView::shownChanged);
}

// The layer goes first: its watch and timers must not call into a half-destroyed view.
LoopLayerView::~LoopLayerView() { layer_.reset(); }

QVariant LoopLayerView::loop() const
{
    // The outer optional says that a loop is waiting, the inner one whether it is a loop at all: a
    // waiting "no loop" must hide the layer's own.
    const std::optional<LayerAnimation>& loop = pendingLoop_ ? *pendingLoop_ : layer_->loop();
    return loop ? QVariant::fromValue(*loop) : QVariant();
}

void LoopLayerView::setLoop(const QVariant& loop)
{
    std::optional<LayerAnimation> animation;
    // The type must match exactly; any other value, undefined included, clears the loop.
    if (loop.metaType() == QMetaType::fromType<LayerAnimation>())
        animation = loop.value<LayerAnimation>();
    if (isComponentComplete())
        layer_->setLoop(std::move(animation));
    else
        pendingLoop_ = std::move(animation);
    emit loopChanged();
}

void LoopLayerView::componentComplete()
{
    // After the base call `isComponentComplete()` is true, so later calls of `setLoop` go straight
    // to the layer.
    QQuickItem::componentComplete();
    if (pendingLoop_) {
        layer_->setLoop(std::move(*pendingLoop_));
        pendingLoop_.reset();
    }
}

void LoopLayerView::setReduceMotion(bool reduce)
{
    if (reduce == layer_->reduceMotion())
        return;
    layer_->setReduceMotion(reduce);
    emit reduceMotionChanged();
}

QVariant LoopLayerView::stopsAfter() const
{
    return layer_->stopsAfter() ? QVariant(*layer_->stopsAfter()) : QVariant();
}

void LoopLayerView::setStopsAfter(const QVariant& seconds)
{
    bool number = false;
    const double value = seconds.toDouble(&number);
    // Undefined, or text that is no number, lifts the limit.
    layer_->setStopsAfter(seconds.isValid() && number ? std::optional<double>(value) : std::nullopt);
    emit stopsAfterChanged();
}

// QML turns clockwise for a growing angle, hence the sign: a quarter turn of π/2 in the layer
// becomes -90.
qreal LoopLayerView::layerRotation() const { return -qRadiansToDegrees(player_.scalar("transform.rotation.z", 0)); }

void LoopLayerView::layerChanged()
{
    player_.sync(layer_->layer());
    if (wasRunning_ != layer_->isRunning() || wasExpired_ != layer_->expired()) {
        // Remembered before the signal goes out, so a handler that changes the layer again is
        // compared with the new state.
        wasRunning_ = layer_->isRunning();
        wasExpired_ = layer_->expired();
        emit runningChanged();
    }
}

} // namespace tessary::ui::quick
