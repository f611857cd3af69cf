#pragma once

#include "TessaryKit/selection/TickState.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

namespace tessary::ui::quick {

/// The look of a tick box for its state ("on", "off" or "mixed"; anything else reads as "off"): size,
/// radius, continuous, fillTop, fillBottom, border, borderWidth, glyph ("none", "checkmark" or "dash"),
/// glyphColor, checkSize, checkWeight, dashWidth, dashHeight; what screen readers get: selected (only
/// when ticked), mixed, value ("Ticked", "Not ticked", "Some ticked"); for a toggle drawn as a tick box,
/// toggleValue ("On", "Off"), toggleSpacing, labelFont and labelColor; and `animation`, how a change of
/// state moves.
class TickMarkStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tickState READ tickState WRITE setTickState NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit TickMarkStyle(QObject* parent = nullptr);

    QString tickState() const;
    void setTickState(const QString& state);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    MotionAnimation animation() const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    TickState state_ = TickState::off;
    bool enabled_ = true;
};

} // namespace tessary::ui::quick
