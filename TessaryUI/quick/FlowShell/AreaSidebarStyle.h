#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of the area sidebar: width, tileWidth, iconWidth, iconHeight, iconRadius, symbolSize,
/// symbolWeight, busyLift, progressWidth, progressHeight, progressBottom, columnFill, hairline, titleFont,
/// countFont; for a selected tile selectedTop, selectedBottom, selectedShadow, selectedSymbol,
/// selectedTitle, selectedTrack and selectedTint; for the others symbol, title, track and tint. And what
/// a tile reads and draws for its state.
class AreaSidebarStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AreaSidebarStyle(QObject* parent = nullptr);

    /// What a screen reader reads for a tile: `busy` is a share done (a number), "unknown", or nothing
    /// for an idle area; a count below 1 is not read.
    Q_INVOKABLE QString spokenValue(const QVariant& busy, const QVariant& count, const QString& countSpoken) const;
    /// The drawn width of a busy tile's progress line for a share done.
    Q_INVOKABLE double progressLineWidth(double fraction) const;
    /// The digit of the tile's Command shortcut, 0 for none.
    Q_INVOKABLE int shortcutDigit(int index) const;

protected:
    QVariantMap build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
