#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of a plain grouped form: padding, sectionSpacing, radius, paddingX, rowPaddingY, rowSpacing,
/// labelSpacing, separatorHeight, fill, stroke, separator, labelFont, labelColor, detailFont,
/// detailColor, buttonFill, switchTrack; for sheets sheetFill, textBackground, sheetTitleFont, reportFont.
class FormStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FormStyle(QObject* parent = nullptr);

protected:
    QVariantMap build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
