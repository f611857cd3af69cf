#pragma once

#include "TessaryUI/MotionPieces/Shimmer.h"
#include "TessaryUI/quick/Glue/PaintedView.h"
#include "TessaryUI/quick/LoopLayerView/LayerPlayer.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tessary::ui::quick {

/// Sends one soft band of white light across the item from left to right each time `trigger` changes
/// (compared by value); the value it is made with never sweeps. It takes no clicks and is hidden from
/// accessibility. Under reduced motion a change is remembered but nothing runs; offscreen it draws
/// nothing at all.
class ShimmerView : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(int sweeps READ sweeps NOTIFY triggerChanged)
    Q_PROPERTY(bool sweeping READ sweeping NOTIFY shownChanged)

public:
    explicit ShimmerView(QQuickItem* parent = nullptr);

    QVariant trigger() const { return trigger_; }
    void setTrigger(const QVariant& trigger);
    int sweeps() const { return band_ ? band_->sweeps() : 0; }
    bool sweeping() const { return player_.playing(); }

    void paint(QPainter* painter) override;

signals:
    void triggerChanged();
    void shownChanged();

protected:
    void componentComplete() override;

private:
    bool reduceMotion() const;
    bool offscreen() const;

    QVariant trigger_;
    std::unique_ptr<Shimmer::Band<QVariant>> band_;
    LayerPlayer player_;
};

} // namespace tessary::ui::quick
