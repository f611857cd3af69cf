/*
 * Declares the shell's measures, font and colour as one value, with the style object that offers
 * it to QML. The value is replaced as a whole rather than field by field, so a single
 * `lookChanged` signal serves the whole property. `choose` is the way in and `build` does the
 * conversion.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `SettingsShellStyle` offers its QML file as `look`.
struct SettingsShellStyleLook {
    // Gives the struct a meta-object without making it a QObject, so it can still be copied and
    // returned by value while QML reads its fields by name.
    Q_GADGET
    QML_VALUE_TYPE(settingsShellStyleLook)
    Q_PROPERTY(qreal iconSize MEMBER iconSize)
    Q_PROPERTY(qreal headerSpacing MEMBER headerSpacing)
    Q_PROPERTY(qreal headerGap MEMBER headerGap)
    Q_PROPERTY(qreal headerLeading MEMBER headerLeading)
    Q_PROPERTY(qreal headerTrailing MEMBER headerTrailing)
    Q_PROPERTY(qreal headerHeight MEMBER headerHeight)
    Q_PROPERTY(qreal headerTop MEMBER headerTop)
    Q_PROPERTY(qreal headerBottom MEMBER headerBottom)
    Q_PROPERTY(qreal contentPaddingX MEMBER contentPaddingX)
    Q_PROPERTY(qreal bottomPadding MEMBER bottomPadding)
    Q_PROPERTY(QFont nameFont MEMBER nameFont)
    Q_PROPERTY(QColor nameColor MEMBER nameColor)

public:
    qreal iconSize = 0;
    qreal headerSpacing = 0;
    qreal headerGap = 0;
    qreal headerLeading = 0;
    qreal headerTrailing = 0;
    qreal headerHeight = 0;
    qreal headerTop = 0;
    qreal headerBottom = 0;
    qreal contentPaddingX = 0;
    qreal bottomPadding = 0;
    QFont nameFont;
    QColor nameColor;

    friend bool operator==(const SettingsShellStyleLook&, const SettingsShellStyleLook&) = default;
};

/// The look of the settings shell: iconSize, headerSpacing, headerGap, headerLeading, headerTrailing,
/// headerHeight, headerTop, headerBottom, contentPaddingX, bottomPadding, nameFont, nameColor.
class SettingsShellStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::SettingsShellStyleLook look READ look NOTIFY lookChanged)

public:
    explicit SettingsShellStyle(QObject* parent = nullptr);
    SettingsShellStyleLook look() const { return look_; }

protected:
    bool choose(const StyleContext& context) override;
    SettingsShellStyleLook build(const StyleContext& context) const;

private:
    // Until a look has been chosen, this holds zero lengths, a default font and an invalid colour.
    SettingsShellStyleLook look_;
};

} // namespace tessary::ui::quick
