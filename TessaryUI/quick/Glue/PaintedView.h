#pragma once

#include <QQuickItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// What every item of the kit drawn with QPainter shares: antialiased drawing, drawn again at every
/// change of size, and no drawing held while hidden. The picture is painted when the scene graph asks
/// for it and handed to the renderer as a texture; only the texture is kept, not the picture beside it,
/// so a window's cards, backgrounds and symbols are held once. A small picture takes its place in the
/// window's texture atlas, beside the others and the icons, and is drawn with them.
class PaintedView : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedView(QQuickItem* parent = nullptr);

    /// Paints the item in its own coordinates, its size at (0, 0).
    virtual void paint(QPainter* painter) = 0;

    /// The size the picture is painted at; an empty size, the default, is the item's size at the
    /// window's pixel density.
    QSize textureSize() const { return textureSize_; }
    void setTextureSize(const QSize& size);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    /// A hidden item's texture goes, as does one of an item of no size: the panes of a window's other
    /// areas, its sheets and overlays hold no memory while they are not shown.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    /// An item shown or hidden draws again, or lets its drawing go; so does one moved to a screen of
    /// another pixel density.
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QSize textureSize_;
};

} // namespace tessary::ui::quick
