#pragma once

#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QEasingCurve>

namespace tessary::ui::quick {

/// What a pill button's look `spec` gives its QML under `scheme`: the keys PillStyle lists below.
QVariantMap pillValues(const PillSpec& spec, ColorScheme scheme);

/// The look of a pill button for its state: font, fontSize, foreground, horizontalPadding,
/// verticalPadding, fillTop, fillBottom, edge, edgeWidth, shadowColor, shadowRadius, shadowX, shadowY,
/// opacity and scale. `animates` is true only while the look changes because the pressed state did:
/// the press animation is bound to that change alone.
class PillStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool prominent READ prominent WRITE setProminent NOTIFY inputsChanged)
    Q_PROPERTY(bool large READ large WRITE setLarge NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY inputsChanged)
    Q_PROPERTY(bool animates READ animates NOTIFY animatesChanged)
    Q_PROPERTY(int pressDuration READ pressDuration CONSTANT)
    Q_PROPERTY(QEasingCurve pressEasing READ pressEasing CONSTANT)

public:
    explicit PillStyle(QObject* parent = nullptr);

    bool prominent() const { return pill_.prominent; }
    void setProminent(bool prominent);
    bool large() const { return pill_.large; }
    void setLarge(bool large);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed);
    bool animates() const { return animates_; }
    int pressDuration() const;
    QEasingCurve pressEasing() const;

signals:
    void animatesChanged();

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    PillButton pill_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool animates_ = false;
};

} // namespace tessary::ui::quick
