#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>
#include <QVariantList>

namespace tessary::ui::quick {

/// The look of a menu chip: font, textColor, spacing, minSpacer, chevron, chevronSize, chevronWeight,
/// chevronColor, horizontalPadding, minHeight, fill, border and borderWidth; of the menu it opens:
/// menuGap, menuPadding, menuMaxWidth, menuRadius, menuFillTop, menuFillBottom, menuEdgeTop,
/// menuEdgeBottom, menuEdgeWidth, menuShadowColor, menuShadowRadius, menuShadowY; and the lines of
/// that menu.
class MenuChipStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MenuChipStyle(QObject* parent = nullptr);

    /// The lines of the menu, each `{ kind: "divider" | "header" | "choice", text, checked, enabled,
    /// pickable, section, position }`, for `sections` of `{ title, choices }` (a title that is not a string is
    /// none). A choice is the selection when it is strictly equal to it; `label` names a choice and
    /// `disabled`, when a function, answers which choices cannot be picked.
    Q_INVOKABLE QVariantList items(const QJSValue& sections, const QJSValue& selection, const QJSValue& label,
                                   const QJSValue& disabled) const;
    /// The line of `lines` (as `items` gives them) a key moves the highlight to from line `from` (−1:
    /// none yet), `step` lines on; −1 when none can be picked.
    Q_INVOKABLE int nextLine(const QVariantList& lines, int from, int step) const;
    /// The line highlighted when the menu opens: the current choice, or −1.
    Q_INVOKABLE int checkedLine(const QVariantList& lines) const;

protected:
    QVariantMap build(const StyleContext& context) const override;
};

/// The look of one line of a chip's menu, of `kind` ("divider", "header" or "choice"), highlighted or
/// not, enabled or not: divider (whether it is drawn as one), height, horizontalPadding, markWidth, mark, markSize,
/// markWeight, font, textColor, highlight (whether the accent fill shows), highlightTop, highlightBottom,
/// highlightRadius, hairline and hairlineWidth.
class MenuChipLineStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)

public:
    explicit MenuChipLineStyle(QObject* parent = nullptr);

    QString kind() const { return kind_; }
    void setKind(const QString& kind) { change(kind_, kind); }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { change(highlighted_, highlighted); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { change(enabled_, enabled); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QString kind_ = QStringLiteral("choice");
    bool highlighted_ = false;
    bool enabled_ = true;
};

} // namespace tessary::ui::quick
