#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QPointF>

namespace tessary::ui::quick {

/// What `BackdropStyle` offers its QML file as `look`.
struct BackdropStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(backdropStyleLook)
    Q_PROPERTY(bool material MEMBER material)
    Q_PROPERTY(QColor windowTop MEMBER windowTop)
    Q_PROPERTY(QColor windowBottom MEMBER windowBottom)
    Q_PROPERTY(QColor glowColor MEMBER glowColor)
    Q_PROPERTY(QPointF glowCenter MEMBER glowCenter)
    Q_PROPERTY(qreal glowStartRadius MEMBER glowStartRadius)
    Q_PROPERTY(qreal glowEndRadius MEMBER glowEndRadius)
    Q_PROPERTY(bool glowScreen MEMBER glowScreen)

public:
    bool material = false;
    QColor windowTop;
    QColor windowBottom;
    QColor glowColor;
    QPointF glowCenter;
    qreal glowStartRadius = 0;
    qreal glowEndRadius = 0;
    bool glowScreen = false;

    friend bool operator==(const BackdropStyleLook&, const BackdropStyleLook&) = default;
};

/// The look of the window backdrop: material, windowTop and windowBottom (with their opacities
/// applied), glowColor (with its opacity), glowCenter, glowStartRadius, glowEndRadius and glowScreen.
/// The system's behind-window material does not exist here, so the backdrop is always drawn in the
/// opaque form it takes where nobody sees it: no material, an opaque gradient.
class BackdropStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::BackdropStyleLook look READ look NOTIFY lookChanged)

public:
    explicit BackdropStyle(QObject* parent = nullptr);
    BackdropStyleLook look() const { return look_; }

protected:
    bool choose(const StyleContext& context) override;
    BackdropStyleLook build(const StyleContext& context) const;

private:
    BackdropStyleLook look_;
};

} // namespace tessary::ui::quick
