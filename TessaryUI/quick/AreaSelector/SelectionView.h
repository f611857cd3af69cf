#pragma once

#include "TessaryUI/AreaSelector/AreaSelector.h"

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tessary::ui::quick {

/// One screen's panel of an area selector: the screen dimmed but for its part of the selection, the
/// selection's border and size badge, and the hint; beneath them the screen's picture, where the screen
/// shows nothing through the panel. Presses, drags and releases are told in the Mac's
/// global coordinates; a right click or Escape cancels.
/// In QML it draws a selection given in its own coordinates (`selection`, y down; an empty one is none),
/// with the `accent`, and the `hint` when `showsHint`, as a picture of one screen's panel.
class SelectionView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF selection READ selection WRITE setSelection NOTIFY drawnChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY drawnChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY drawnChanged)
    Q_PROPERTY(bool showsHint READ showsHint WRITE setShowsHint NOTIFY drawnChanged)

public:
    explicit SelectionView(QQuickItem* parent = nullptr);

    void setLook(const AreaLook& look);
    void setPanel(const SelectionPanel& panel);
    /// The picture of the screen drawn beneath the dimming, over the whole view, where the screen shows
    /// nothing through the panel; none where it does.
    void setScreenPicture(const QImage& picture);
    const QImage& screenPicture() const { return picture_; }
    const SelectionPanel& panel() const { return panel_; }

    QRectF selection() const;
    void setSelection(const QRectF& selection);
    QColor accent() const;
    void setAccent(const QColor& accent);
    QString hint() const { return QString::fromStdString(look_.hint); }
    void setHint(const QString& hint);
    bool showsHint() const { return panel_.showsHint; }
    void setShowsHint(bool shows);

    /// What the view draws at its size now.
    SelectionDrawing drawing() const;
    void paint(QPainter* painter) override;

    std::function<void(tessary::Point)> onDown;
    std::function<void(tessary::Point)> onDrag;
    std::function<void(tessary::Point)> onUp;
    std::function<void()> onCancel;

signals:
    void drawnChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    /// The selection as QML gave it, kept to be measured again from the new bottom edge.
    QRectF given_;
    AreaLook look_;
    SelectionPanel panel_;
    QImage picture_;
};

} // namespace tessary::ui::quick
