#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <map>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(tessary::ui::LayerAnimation)

namespace tessary::ui::quick {

/// The easing of a layer curve: even, a cubic timing function, or the spring's exact motion.
QEasingCurve easingCurve(const LayerCurve& curve);

/// Plays a `LayerModel` on Qt's animation clock: each animation on the layer starts when it is first
/// seen and moves its key path from frame to frame; the layer shows its own values where nothing moves.
/// A one-shot animation that ends is reported and let go, as a layer takes off a finished animation.
class LayerPlayer : public QObject {
    Q_OBJECT

public:
    explicit LayerPlayer(QObject* parent = nullptr);
    ~LayerPlayer() override;

    /// Takes the layer's animations and values as they are now; call after every change.
    void sync(const LayerModel& layer);
    /// What the layer shows now for the key path, `fallback` when it has no value of its own.
    std::vector<double> value(const std::string& keyPath, std::vector<double> fallback = {}) const;
    double scalar(const std::string& keyPath, double fallback) const;
    /// Whether an animation moves something now.
    bool playing() const;

signals:
    /// What the layer shows changed: after a sync and on every frame while something moves.
    void valuesChanged();
    /// The one-shot animation under `key` has ended.
    void finished(const QString& key);

private:
    class Clock;
    struct Playing {
        LayerModel::Running running;
        QEasingCurve easing;
        qint64 startedAt;
    };

    void tick();
    qint64 now() const;
    std::vector<double> at(const Playing& playing, const LayerAnimation& animation) const;

    Clock* clock_;
    std::map<std::string, Playing> playing_;
    std::map<std::string, std::vector<double>> values_;
};

} // namespace tessary::ui::quick
