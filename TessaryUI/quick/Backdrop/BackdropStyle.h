#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of the window backdrop: material, windowTop and windowBottom (with their opacities
/// applied), glowColor (with its opacity), glowCenter, glowStartRadius, glowEndRadius and glowScreen.
/// The system's behind-window material does not exist here, so the backdrop is always drawn in the
/// opaque form it takes where nobody sees it: no material, an opaque gradient.
class BackdropStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BackdropStyle(QObject* parent = nullptr);

protected:
    QVariantMap build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
