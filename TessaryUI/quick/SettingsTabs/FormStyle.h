/*
 * Declares the look shared by grouped forms and sheets, and the style object that offers it to
 * QML. A new entry has to be added in three places: as a Q_PROPERTY so QML can see it, as a field
 * of the struct, and in the initializer list of `build`. The style has no inputs of its own, so
 * its look follows from the context and `formLook()`.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `FormStyle` offers its QML file as `look`.
struct FormStyleLook {
    // Each MEMBER property reads the field of the same name directly, so renaming a field means
    // changing its property too.
    Q_GADGET
    QML_VALUE_TYPE(formStyleLook)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal sectionSpacing MEMBER sectionSpacing)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal paddingX MEMBER paddingX)
    Q_PROPERTY(qreal rowPaddingY MEMBER rowPaddingY)
    Q_PROPERTY(qreal rowSpacing MEMBER rowSpacing)
    Q_PROPERTY(qreal labelSpacing MEMBER labelSpacing)
    Q_PROPERTY(qreal separatorHeight MEMBER separatorHeight)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor stroke MEMBER stroke)
    Q_PROPERTY(QColor separator MEMBER separator)
    Q_PROPERTY(QFont labelFont MEMBER labelFont)
    Q_PROPERTY(QColor labelColor MEMBER labelColor)
    Q_PROPERTY(QFont detailFont MEMBER detailFont)
    Q_PROPERTY(QColor detailColor MEMBER detailColor)
    Q_PROPERTY(QColor buttonFill MEMBER buttonFill)
    Q_PROPERTY(QColor switchTrack MEMBER switchTrack)
    Q_PROPERTY(QColor sheetFill MEMBER sheetFill)
    Q_PROPERTY(QColor textBackground MEMBER textBackground)
    Q_PROPERTY(QFont sheetTitleFont MEMBER sheetTitleFont)
    Q_PROPERTY(QFont reportFont MEMBER reportFont)

public:
    // The order of these fields is binding for `build`, whose designated initializers must name
    // them in the same sequence.
    qreal padding = 0;
    qreal sectionSpacing = 0;
    qreal radius = 0;
    qreal paddingX = 0;
    qreal rowPaddingY = 0;
    qreal rowSpacing = 0;
    qreal labelSpacing = 0;
    qreal separatorHeight = 0;
    QColor fill;
    QColor stroke;
    QColor separator;
    QFont labelFont;
    QColor labelColor;
    QFont detailFont;
    QColor detailColor;
    QColor buttonFill;
    QColor switchTrack;
    QColor sheetFill;
    QColor textBackground;
    QFont sheetTitleFont;
    QFont reportFont;

    // Covers the fonts and colours as well as the lengths, so a look that differs in one colour
    // alone counts as different.
    friend bool operator==(const FormStyleLook&, const FormStyleLook&) = default;
};

/// The look of a plain grouped form: padding, sectionSpacing, radius, paddingX, rowPaddingY, rowSpacing,
/// labelSpacing, separatorHeight, fill, stroke, separator, labelFont, labelColor, detailFont,
/// detailColor, buttonFill, switchTrack; for sheets sheetFill, textBackground, sheetTitleFont, reportFont.
class FormStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::FormStyleLook look READ look NOTIFY lookChanged)

public:
    explicit FormStyle(QObject* parent = nullptr);
    FormStyleLook look() const { return look_; }

protected:
    bool choose(const StyleContext& context) override;
    // Const and returning by value: it leaves `look_` alone, and `choose` brings the old and new
    // looks together.
    FormStyleLook build(const StyleContext& context) const;

private:
    FormStyleLook look_;
};

} // namespace tessary::ui::quick
