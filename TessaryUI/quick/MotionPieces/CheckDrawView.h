#pragma once

#include "TessaryUI/MotionPieces/CheckDraw.h"
#include "TessaryUI/quick/LoopLayerView/LayerPlayer.h"

#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The moving check badge: a disc and a mark on it that play their entrance once, shortly after the view
/// is made (`CheckDraw::Badge`). What lies in it binds to where the disc and the mark are (`disc`,
/// `check`, `lineWidth`) and to what the layers show now (`discOpacity`, `discScale`, `strokeEnd`).
/// A change of appearance recolours what binds to it; the badge never plays again.
class CheckDrawView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QRectF disc READ disc NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList check READ check NOTIFY geometryChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal discOpacity READ discOpacity NOTIFY shownChanged)
    Q_PROPERTY(qreal discScale READ discScale NOTIFY shownChanged)
    Q_PROPERTY(qreal strokeEnd READ strokeEnd NOTIFY shownChanged)
    Q_PROPERTY(bool played READ played NOTIFY shownChanged)
    Q_PROPERTY(bool settled READ settled NOTIFY shownChanged)

public:
    explicit CheckDrawView(QQuickItem* parent = nullptr);

    bool reduceMotion() const { return badge_.reduceMotion(); }
    void setReduceMotion(bool reduce);
    QRectF disc() const;
    QVariantList check() const;
    qreal lineWidth() const { return geometry().lineWidth; }
    qreal discOpacity() const { return disc_.scalar("opacity", 0); }
    qreal discScale() const { return disc_.scalar("transform.scale", 1); }
    qreal strokeEnd() const { return check_.scalar("strokeEnd", 1); }
    bool played() const { return badge_.played(); }
    bool settled() const { return badge_.isSettled(); }
    const CheckDraw::Badge& badge() const { return badge_; }

    /// Shows the badge with its entrance; the view calls it once by itself, from the event loop after
    /// it was made.
    Q_INVOKABLE void play();

signals:
    void reduceMotionChanged();
    void geometryChanged();
    void shownChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    CheckDraw::Geometry geometry() const;
    void sync();

    CheckDraw::Badge badge_;
    LayerPlayer disc_;
    LayerPlayer check_;
};

} // namespace tessary::ui::quick
