#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>
#include <QVariantList>

namespace tessary::ui::quick {

/// The look of a menu chip: font, textColor, spacing, minSpacer, chevron, chevronSize, chevronWeight,
/// chevronColor, horizontalPadding, minHeight, fill, border and borderWidth; and the lines of its menu.
class MenuChipStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MenuChipStyle(QObject* parent = nullptr);

    /// The lines of the menu, each `{ kind: "divider" | "header" | "choice", text, checked, enabled,
    /// section, position }`, for `sections` of `{ title, choices }` (a title that is not a string is
    /// none). A choice is the selection when it is strictly equal to it; `label` names a choice and
    /// `disabled`, when a function, answers which choices cannot be picked.
    Q_INVOKABLE QVariantList items(const QJSValue& sections, const QJSValue& selection, const QJSValue& label,
                                   const QJSValue& disabled) const;

protected:
    QVariantMap build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
