#pragma once

#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QVariant>
#include <QVariantList>

namespace tessary::ui::quick {

/// The look of a chip picker: spacing, padding, tray, trayStroke, strokeWidth, litFont, plainFont,
/// litText, plainText, chipPadding, chipMinHeight, litTop, litBottom, litEdge, litShadowColor,
/// litShadowRadius, litShadowY; `litIndex`, the place of the option equal to `selection` or -1 when none
/// is; and `animation`, how the lit capsule slides to a clicked chip.
class ChipPickerStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY inputsChanged)
    Q_PROPERTY(QVariant selection READ selection WRITE setSelection NOTIFY inputsChanged)
    Q_PROPERTY(int litIndex READ litIndex NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit ChipPickerStyle(QObject* parent = nullptr);

    QVariantList options() const { return options_; }
    void setOptions(const QVariantList& options);
    QVariant selection() const { return selection_; }
    void setSelection(const QVariant& selection);
    int litIndex() const;
    MotionAnimation animation() const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QVariantList options_;
    QVariant selection_;
};

} // namespace tessary::ui::quick
