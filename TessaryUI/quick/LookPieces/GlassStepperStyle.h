#pragma once

#include "TessaryUI/LookPieces/GlassStepper.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// What `GlassStepperStyle` offers its QML file as `look`.
struct GlassStepperStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(glassStepperStyleLook)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal button MEMBER button)
    Q_PROPERTY(qreal glyphSize MEMBER glyphSize)
    Q_PROPERTY(int glyphWeight MEMBER glyphWeight)
    Q_PROPERTY(QColor minusGlyph MEMBER minusGlyph)
    Q_PROPERTY(QColor plusGlyph MEMBER plusGlyph)
    Q_PROPERTY(QColor buttonFill MEMBER buttonFill)
    Q_PROPERTY(qreal minusOpacity MEMBER minusOpacity)
    Q_PROPERTY(qreal plusOpacity MEMBER plusOpacity)
    Q_PROPERTY(bool canDecrease MEMBER canDecrease)
    Q_PROPERTY(bool canIncrease MEMBER canIncrease)
    Q_PROPERTY(QFont valueFont MEMBER valueFont)
    Q_PROPERTY(QColor valueColor MEMBER valueColor)
    Q_PROPERTY(qreal valueMinWidth MEMBER valueMinWidth)
    Q_PROPERTY(qreal fieldWidth MEMBER fieldWidth)
    Q_PROPERTY(QString fieldText MEMBER fieldText)

public:
    qreal spacing = 0;
    qreal padding = 0;
    QColor fill;
    QColor border;
    qreal borderWidth = 0;
    qreal button = 0;
    qreal glyphSize = 0;
    int glyphWeight = 0;
    QColor minusGlyph;
    QColor plusGlyph;
    QColor buttonFill;
    qreal minusOpacity = 0;
    qreal plusOpacity = 0;
    bool canDecrease = false;
    bool canIncrease = false;
    QFont valueFont;
    QColor valueColor;
    qreal valueMinWidth = 0;
    qreal fieldWidth = 0;
    QString fieldText;

    friend bool operator==(const GlassStepperStyleLook&, const GlassStepperStyleLook&) = default;
};

/// The look of a glass stepper for its range and value: spacing, padding, fill, border, borderWidth,
/// button, glyphSize, glyphWeight, minusGlyph, plusGlyph, buttonFill, minusOpacity, plusOpacity,
/// canDecrease, canIncrease, valueFont, valueColor, valueMinWidth, fieldWidth and fieldText (the value
/// in the current locale, without grouping); and the values a step, a key or a typed text writes.
class GlassStepperStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::GlassStepperStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(qint64 from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(qint64 to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(qint64 stepSize READ stepSize WRITE setStepSize NOTIFY inputsChanged)
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)

public:
    explicit GlassStepperStyle(QObject* parent = nullptr);
    GlassStepperStyleLook look() const { return look_; }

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
    bool choose(const StyleContext& context) override;
    GlassStepperStyleLook build(const StyleContext& context) const;

private:
    GlassStepperRange range_;
    qint64 value_ = 0;
    bool focused_ = false;
    GlassStepperStyleLook look_;
};

} // namespace tessary::ui::quick
