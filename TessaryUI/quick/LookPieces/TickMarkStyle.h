#pragma once

#include "TessaryKit/selection/TickState.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

namespace tessary::ui::quick {

/// What `TickMarkStyle` offers its QML file as `look`.
struct TickMarkStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(tickMarkStyleLook)
    Q_PROPERTY(qreal size MEMBER size)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(bool continuous MEMBER continuous)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(QString glyph MEMBER glyph)
    Q_PROPERTY(QColor glyphColor MEMBER glyphColor)
    Q_PROPERTY(qreal checkSize MEMBER checkSize)
    Q_PROPERTY(int checkWeight MEMBER checkWeight)
    Q_PROPERTY(qreal dashWidth MEMBER dashWidth)
    Q_PROPERTY(qreal dashHeight MEMBER dashHeight)
    Q_PROPERTY(qreal opacity MEMBER opacity)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool mixed MEMBER mixed)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString toggleValue MEMBER toggleValue)
    Q_PROPERTY(qreal toggleSpacing MEMBER toggleSpacing)
    Q_PROPERTY(QFont labelFont MEMBER labelFont)
    Q_PROPERTY(QColor labelColor MEMBER labelColor)

public:
    qreal size = 0;
    qreal radius = 0;
    bool continuous = false;
    QColor fillTop;
    QColor fillBottom;
    QColor border;
    qreal borderWidth = 0;
    QString glyph;
    QColor glyphColor;
    qreal checkSize = 0;
    int checkWeight = 0;
    qreal dashWidth = 0;
    qreal dashHeight = 0;
    qreal opacity = 1;
    bool selected = false;
    bool mixed = false;
    QString value;
    QString toggleValue;
    qreal toggleSpacing = 0;
    QFont labelFont;
    QColor labelColor;

    friend bool operator==(const TickMarkStyleLook&, const TickMarkStyleLook&) = default;
};

/// The look of a tick box for its state ("on", "off" or "mixed"; anything else reads as "off"): size,
/// radius, continuous, fillTop, fillBottom, border, borderWidth, glyph ("none", "checkmark" or "dash"),
/// glyphColor, checkSize, checkWeight, dashWidth, dashHeight, opacity (a disabled box is dimmed whole); what
/// screen readers get: selected (only
/// when ticked), mixed, value ("Ticked", "Not ticked", "Some ticked"); for a toggle drawn as a tick box,
/// toggleValue ("On", "Off"), toggleSpacing, labelFont and labelColor; and `animation`, how a change of
/// state moves.
class TickMarkStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::TickMarkStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString tickState READ tickState WRITE setTickState NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit TickMarkStyle(QObject* parent = nullptr);
    TickMarkStyleLook look() const { return look_; }

    QString tickState() const;
    void setTickState(const QString& state);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    MotionAnimation animation() const;

protected:
    bool choose(const StyleContext& context) override;
    TickMarkStyleLook build(const StyleContext& context) const;

private:
    TickState state_ = TickState::off;
    bool enabled_ = true;
    TickMarkStyleLook look_;
};

} // namespace tessary::ui::quick
