#pragma once

#include "TessaryUI/quick/Style.h"

namespace tessary::ui::quick {

/// The look of the empty-state placeholder: padding; the art (artHeight, glowColor, glowStartRadius,
/// glowEndRadius, glowWidth, glowHeight, tileSize, tileRadius, tileTop, tileBottom, tileEdge,
/// tileEdgeWidth, tileShadowColor, tileShadowRadius, tileShadowY, symbolSize, symbolColor); the title
/// (titleFont, titleColor, titleTop); the line (lineFont, lineColor, lineTop, lineMaxWidth); and the
/// button (hasButton, buttonTop, buttonProminent).
class EmptyStateStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasAction READ hasAction WRITE setHasAction NOTIFY inputsChanged)
    Q_PROPERTY(bool prominent READ prominent WRITE setProminent NOTIFY inputsChanged)

public:
    explicit EmptyStateStyle(QObject* parent = nullptr);

    bool hasAction() const { return hasAction_; }
    void setHasAction(bool hasAction);
    bool prominent() const { return prominent_; }
    void setProminent(bool prominent);

signals:
    void inputsChanged();

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    bool hasAction_ = false;
    bool prominent_ = false;
};

} // namespace tessary::ui::quick
