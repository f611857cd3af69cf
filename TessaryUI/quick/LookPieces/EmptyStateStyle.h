#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>
#include <QSizeF>

namespace tessary::ui::quick {

/// What `EmptyStateStyle` offers its QML file as `look`.
struct EmptyStateStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(emptyStateStyleLook)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(qreal height MEMBER height)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal artHeight MEMBER artHeight)
    Q_PROPERTY(QColor glowColor MEMBER glowColor)
    Q_PROPERTY(qreal glowStartRadius MEMBER glowStartRadius)
    Q_PROPERTY(qreal glowEndRadius MEMBER glowEndRadius)
    Q_PROPERTY(qreal glowWidth MEMBER glowWidth)
    Q_PROPERTY(qreal glowHeight MEMBER glowHeight)
    Q_PROPERTY(qreal tileSize MEMBER tileSize)
    Q_PROPERTY(qreal tileRadius MEMBER tileRadius)
    Q_PROPERTY(QColor tileTop MEMBER tileTop)
    Q_PROPERTY(QColor tileBottom MEMBER tileBottom)
    Q_PROPERTY(QColor tileEdge MEMBER tileEdge)
    Q_PROPERTY(qreal tileEdgeWidth MEMBER tileEdgeWidth)
    Q_PROPERTY(QColor tileShadowColor MEMBER tileShadowColor)
    Q_PROPERTY(qreal tileShadowRadius MEMBER tileShadowRadius)
    Q_PROPERTY(qreal tileShadowY MEMBER tileShadowY)
    Q_PROPERTY(qreal symbolSize MEMBER symbolSize)
    Q_PROPERTY(int symbolWeight MEMBER symbolWeight)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(qreal titleTop MEMBER titleTop)
    Q_PROPERTY(QFont lineFont MEMBER lineFont)
    Q_PROPERTY(QColor lineColor MEMBER lineColor)
    Q_PROPERTY(qreal lineTop MEMBER lineTop)
    Q_PROPERTY(qreal lineWrapWidth MEMBER lineWrapWidth)
    Q_PROPERTY(bool hasButton MEMBER hasButton)
    Q_PROPERTY(QString buttonTitle MEMBER buttonTitle)
    Q_PROPERTY(qreal buttonTop MEMBER buttonTop)
    Q_PROPERTY(bool buttonProminent MEMBER buttonProminent)
    Q_PROPERTY(qreal buttonRowHeight MEMBER buttonRowHeight)

public:
    qreal width = 0;
    qreal height = 0;
    qreal padding = 0;
    qreal artHeight = 0;
    QColor glowColor;
    qreal glowStartRadius = 0;
    qreal glowEndRadius = 0;
    qreal glowWidth = 0;
    qreal glowHeight = 0;
    qreal tileSize = 0;
    qreal tileRadius = 0;
    QColor tileTop;
    QColor tileBottom;
    QColor tileEdge;
    qreal tileEdgeWidth = 0;
    QColor tileShadowColor;
    qreal tileShadowRadius = 0;
    qreal tileShadowY = 0;
    qreal symbolSize = 0;
    int symbolWeight = 0;
    QColor symbolColor;
    QFont titleFont;
    QColor titleColor;
    qreal titleTop = 0;
    QFont lineFont;
    QColor lineColor;
    qreal lineTop = 0;
    qreal lineWrapWidth = 0;
    bool hasButton = false;
    QString buttonTitle;
    qreal buttonTop = 0;
    bool buttonProminent = false;
    qreal buttonRowHeight = 0;

    friend bool operator==(const EmptyStateStyleLook&, const EmptyStateStyleLook&) = default;
};

/// The look of the empty-state placeholder: padding; the art (artHeight, glowColor, glowStartRadius,
/// glowEndRadius, glowWidth, glowHeight, tileSize, tileRadius, tileTop, tileBottom, tileEdge,
/// tileEdgeWidth, tileShadowColor, tileShadowRadius, tileShadowY, symbolSize, symbolWeight, symbolColor);
/// the title (titleFont, titleColor, titleTop); the line (lineFont, lineColor, lineTop, lineWrapWidth); the
/// button (hasButton, buttonTitle, buttonTop, buttonProminent, buttonRowHeight); and the size the
/// placeholder asks for (width, height), from what its parts measure.
class EmptyStateStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::EmptyStateStyleLook look READ look NOTIFY lookChanged)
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
    EmptyStateStyleLook look() const { return look_; }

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
    bool choose(const StyleContext& context) override;
    EmptyStateStyleLook build(const StyleContext& context) const;

private:
    QString buttonTitle() const;

    QJSValue action_;
    bool prominent_ = false;
    qreal titleWidth_ = 0;
    qreal lineWidth_ = 0;
    QSizeF buttonSize_;
    qreal stackWidth_ = 0;
    qreal stackHeight_ = 0;
    EmptyStateStyleLook look_;
};

} // namespace tessary::ui::quick
