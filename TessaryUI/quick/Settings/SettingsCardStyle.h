#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of settings cards and their rows: spacing, titleIndent, paddingX, radius, separatorHeight,
/// separator; titleSpacing, titleFont, titleColor, detailFont, detailColor; rowSpacing, rowPaddingY.
class SettingsCardStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SettingsCardStyle(QObject* parent = nullptr);

protected:
    QVariantMap build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
