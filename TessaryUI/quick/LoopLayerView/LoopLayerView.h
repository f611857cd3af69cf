#pragma once

#include "TessaryUI/LoopLayerView/LoopLayer.h"
#include "TessaryUI/quick/LoopLayerView/LayerPlayer.h"

#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tessary::ui::quick {

class TimerScheduler;

/// Hosts one layer that runs one endless decorative loop, only while its window can be seen, motion is
/// not reduced and the optional time limit has not run out (`LoopLayer`). The item draws nothing
/// itself: what lies in it binds to the values the layer shows now (`layerOpacity`, `layerScale`,
/// `layerRotation` in degrees clockwise, `dashPhase`, `strokeEnd`). It takes no clicks and is hidden
/// from accessibility.
///
///     LoopLayerView { loop: style.loop; reduceMotion: style.reduceMotion
///         ShapeView { opacity: parent.layerOpacity } }
class LoopLayerView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant loop READ loop WRITE setLoop NOTIFY loopChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QVariant stopsAfter READ stopsAfter WRITE setStopsAfter NOTIFY stopsAfterChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool expired READ expired NOTIFY runningChanged)
    Q_PROPERTY(qreal layerOpacity READ layerOpacity NOTIFY shownChanged)
    Q_PROPERTY(qreal layerScale READ layerScale NOTIFY shownChanged)
    Q_PROPERTY(qreal layerRotation READ layerRotation NOTIFY shownChanged)
    Q_PROPERTY(qreal dashPhase READ dashPhase NOTIFY shownChanged)
    Q_PROPERTY(qreal strokeEnd READ strokeEnd NOTIFY shownChanged)

public:
    explicit LoopLayerView(QQuickItem* parent = nullptr);
    ~LoopLayerView() override;

    /// A `LayerAnimation`, or nothing (undefined) for no loop. Setting it starts over, even when equal.
    /// Made from QML, the view takes its loop only once every property is set, so that a time limit
    /// set beside the loop counts from the loop's first start.
    QVariant loop() const;
    void setLoop(const QVariant& loop);
    bool reduceMotion() const { return layer_->reduceMotion(); }
    void setReduceMotion(bool reduce);
    /// Seconds, or nothing (undefined) for no limit; a pending limit keeps its time.
    QVariant stopsAfter() const;
    void setStopsAfter(const QVariant& seconds);
    bool running() const { return layer_->isRunning(); }
    bool expired() const { return layer_->expired(); }

    qreal layerOpacity() const { return player_.scalar("opacity", 1); }
    qreal layerScale() const { return player_.scalar("transform.scale", 1); }
    /// The layer turns counterclockwise for a growing angle, as a layer whose y axis points up does.
    qreal layerRotation() const;
    qreal dashPhase() const { return player_.scalar("lineDashPhase", 0); }
    qreal strokeEnd() const { return player_.scalar("strokeEnd", 1); }

    const LoopLayer& layer() const { return *layer_; }
    /// Brings the loop in line with its conditions now, as a window's news does.
    Q_INVOKABLE void refresh() { layer_->refresh(false); }

protected:
    void componentComplete() override;

signals:
    void loopChanged();
    void reduceMotionChanged();
    void stopsAfterChanged();
    void runningChanged();
    void shownChanged();

private:
    void layerChanged();

    std::shared_ptr<TimerScheduler> scheduler_;
    std::unique_ptr<LoopLayer> layer_;
    LayerPlayer player_;
    std::optional<std::optional<LayerAnimation>> pendingLoop_;
    bool wasRunning_ = false;
    bool wasExpired_ = false;
};

} // namespace tessary::ui::quick
