/*
 * Declares the value QML reads as `look` and the style object that holds it. `build` makes a new
 * value without touching the object, since it is const, and `choose` passes that to `keep` along
 * with `look_`. Bindings read a copy through `look()` and read it again on `lookChanged`.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `SettingsCardStyle` offers its QML file as `look`.
struct SettingsCardStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(settingsCardStyleLook)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal titleIndent MEMBER titleIndent)
    Q_PROPERTY(qreal paddingX MEMBER paddingX)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal separatorHeight MEMBER separatorHeight)
    Q_PROPERTY(QColor separator MEMBER separator)
    Q_PROPERTY(qreal titleSpacing MEMBER titleSpacing)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QFont detailFont MEMBER detailFont)
    Q_PROPERTY(QColor detailColor MEMBER detailColor)
    Q_PROPERTY(qreal rowSpacing MEMBER rowSpacing)
    Q_PROPERTY(qreal rowPaddingY MEMBER rowPaddingY)

public:
    // Q_GADGET leaves access private, so the `public:` above must stay: `build` fills these fields
    // by name, which needs an aggregate with public members.
    qreal spacing = 0;
    qreal titleIndent = 0;
    qreal paddingX = 0;
    qreal radius = 0;
    qreal separatorHeight = 0;
    QColor separator;
    qreal titleSpacing = 0;
    QFont titleFont;
    QColor titleColor;
    QFont detailFont;
    QColor detailColor;
    qreal rowSpacing = 0;
    qreal rowPaddingY = 0;

    // Compares all the fields in declaration order, so a field added later takes part without a
    // change here, provided its type has its own `==`.
    friend bool operator==(const SettingsCardStyleLook&, const SettingsCardStyleLook&) = default;
};

/// The look of settings cards and their rows: spacing, titleIndent, paddingX, radius, separatorHeight,
/// separator; titleSpacing, titleFont, titleColor, detailFont, detailColor; rowSpacing, rowPaddingY.
class SettingsCardStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::SettingsCardStyleLook look READ look NOTIFY lookChanged)

public:
    explicit SettingsCardStyle(QObject* parent = nullptr);
    SettingsCardStyleLook look() const { return look_; }

protected:
    bool choose(const StyleContext& context) override;
    SettingsCardStyleLook build(const StyleContext& context) const;

private:
    SettingsCardStyleLook look_;
};

} // namespace tessary::ui::quick
