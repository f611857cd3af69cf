#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of the settings shell: iconSize, headerSpacing, headerGap, headerLeading, headerTrailing,
/// headerHeight, headerTop, headerBottom, contentPaddingX, bottomPadding, nameFont, nameColor.
class SettingsShellStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SettingsShellStyle(QObject* parent = nullptr);

protected:
    QVariantMap build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
