#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>
#include <QSizeF>

namespace tessary::ui::quick {

/// The look of the empty-state placeholder: padding; the art (artHeight, glowColor, glowStartRadius,
/// glowEndRadius, glowWidth, glowHeight, tileSize, tileRadius, tileTop, tileBottom, tileEdge,
/// tileEdgeWidth, tileShadowColor, tileShadowRadius, tileShadowY, symbolSize, symbolWeight, symbolColor);
/// the title (titleFont, titleColor, titleTop); the line (lineFont, lineColor, lineTop, lineWrapWidth); the
/// button (hasButton, buttonTitle, buttonTop, buttonProminent, buttonRowHeight); and the size the
/// placeholder asks for (width, height), from what its parts measure.
class EmptyStateStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    /// The next step, `{ title, run }`; anything but an object means none.
    Q_PROPERTY(QJSValue action READ action WRITE setAction NOTIFY inputsChanged)
    Q_PROPERTY(bool prominent READ prominent WRITE setProminent NOTIFY inputsChanged)
    /// What the parts measure: the title on one line, the line unwrapped, the button, and the stack.
    Q_PROPERTY(qreal titleWidth READ titleWidth WRITE setTitleWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF buttonSize READ buttonSize WRITE setButtonSize NOTIFY inputsChanged)
    Q_PROPERTY(qreal stackWidth READ stackWidth WRITE setStackWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal stackHeight READ stackHeight WRITE setStackHeight NOTIFY inputsChanged)

public:
    explicit EmptyStateStyle(QObject* parent = nullptr);

    QJSValue action() const { return action_; }
    void setAction(const QJSValue& action);
    /// Whether an action was given.
    bool hasAction() const { return action_.isObject(); }
    bool prominent() const { return prominent_; }
    void setProminent(bool prominent);
    qreal titleWidth() const { return titleWidth_; }
    void setTitleWidth(qreal width);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    QSizeF buttonSize() const { return buttonSize_; }
    void setButtonSize(const QSizeF& size);
    qreal stackWidth() const { return stackWidth_; }
    void setStackWidth(qreal width);
    qreal stackHeight() const { return stackHeight_; }
    void setStackHeight(qreal height);

    /// Runs the action's `run`, called with the action as `this`; nothing without one.
    Q_INVOKABLE void runAction();

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QString buttonTitle() const;

    QJSValue action_;
    bool prominent_ = false;
    qreal titleWidth_ = 0;
    qreal lineWidth_ = 0;
    QSizeF buttonSize_;
    qreal stackWidth_ = 0;
    qreal stackHeight_ = 0;
};

} // namespace tessary::ui::quick
