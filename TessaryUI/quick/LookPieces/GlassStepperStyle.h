#pragma once

#include "TessaryUI/LookPieces/GlassStepper.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// The look of a glass stepper for its range and value: spacing, padding, fill, border, borderWidth,
/// button, glyphSize, glyphWeight, minusGlyph, plusGlyph, buttonFill, minusOpacity, plusOpacity,
/// canDecrease, canIncrease, valueFont, valueColor, valueMinWidth, fieldWidth and fieldText (the value
/// in the current locale, without grouping); and the values a step, a key or a typed text writes.
class GlassStepperStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(qint64 to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(qint64 stepSize READ stepSize WRITE setStepSize NOTIFY inputsChanged)
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)

public:
    explicit GlassStepperStyle(QObject* parent = nullptr);

    qint64 from() const { return range_.lower; }
    void setFrom(qint64 from);
    qint64 to() const { return range_.upper; }
    void setTo(qint64 to);
    qint64 stepSize() const { return range_.step; }
    void setStepSize(qint64 step);
    qint64 value() const { return value_; }
    void setValue(qint64 value);
    bool focused() const { return focused_; }
    void setFocused(bool focused);

    /// The value `steps` steps away, clamped.
    Q_INVOKABLE qint64 nudged(int steps) const;
    /// The steps a key (a Qt key code) nudges by, or undefined when the key passes on.
    Q_INVOKABLE QVariant keySteps(int key, bool typed) const;
    /// The value a typed text commits, clamped; undefined for text that is no whole number in the
    /// current locale or does not fit 64 bits.
    Q_INVOKABLE QVariant committed(const QString& text) const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    GlassStepperRange range_;
    qint64 value_ = 0;
    bool focused_ = false;
};

} // namespace tessary::ui::quick
