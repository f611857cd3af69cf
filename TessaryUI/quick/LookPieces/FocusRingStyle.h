#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// What `FocusRingStyle` offers its QML file as `look`.
struct FocusRingStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(focusRingStyleLook)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(qreal outset MEMBER outset)

public:
    QColor color;
    qreal width = 0;
    qreal outset = 0;

    friend bool operator==(const FocusRingStyleLook&, const FocusRingStyleLook&) = default;
};

/// The look of the ring around the control with the keyboard focus: color, width and outset.
class FocusRingStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::FocusRingStyleLook look READ look NOTIFY lookChanged)

public:
    explicit FocusRingStyle(QObject* parent = nullptr);
    FocusRingStyleLook look() const { return look_; }
    /// Where a scrolled view goes to show the control with the keyboard (see `scrollToShow`).
    Q_INVOKABLE qreal scrollToShow(qreal at, qreal viewHeight, qreal first, qreal last, qreal top, qreal bottom,
                                   qreal margin) const;

protected:
    bool choose(const StyleContext& context) override;
    FocusRingStyleLook build(const StyleContext& context) const;

private:
    FocusRingStyleLook look_;
};

} // namespace tessary::ui::quick
