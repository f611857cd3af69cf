#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of the About tab for `glass`: iconSize, spacing, padding, textWidth, nameFont, versionFont,
/// bodyFont, calloutFont, captionFont, headlineFont, appNameFont, linkFont, primary, secondary, tertiary.
class AboutStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool glass READ glass WRITE setGlass NOTIFY inputsChanged)

public:
    explicit AboutStyle(QObject* parent = nullptr);
    bool glass() const { return glass_; }
    void setGlass(bool glass) { change(glass_, glass); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    bool glass_ = false;
};

} // namespace tessary::ui::quick
