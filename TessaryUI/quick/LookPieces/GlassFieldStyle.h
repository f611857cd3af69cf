/*
 * Declares a glass field's look as a value QML can read, and the style object that produces it.
 * QML writes the kind and focus inputs, choose has a new look built from them and the context, and
 * look hands out a copy. The inputs announce changes through inputsChanged and the result through
 * lookChanged, so bindings can follow either one.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `GlassFieldStyle` offers its QML file as `look`.
struct GlassFieldStyleLook {
    // Gives the struct a meta-object without making it a QObject, so it can still be copied and
    // compared. The macro leaves private access behind it, hence the public label before the
    // fields.
    Q_GADGET
    QML_VALUE_TYPE(glassFieldStyleLook)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QColor promptColor MEMBER promptColor)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal symbolSize MEMBER symbolSize)
    Q_PROPERTY(int symbolWeight MEMBER symbolWeight)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor)
    Q_PROPERTY(QString clearSymbol MEMBER clearSymbol)
    Q_PROPERTY(qreal clearSize MEMBER clearSize)
    Q_PROPERTY(QColor clearColor MEMBER clearColor)
    Q_PROPERTY(QString clearLabel MEMBER clearLabel)

public:
    // The order of these fields matters, since build fills them with designated initializers; a
    // field moved here must move there too.
    QFont font;
    QColor textColor;
    QColor promptColor;
    qreal spacing = 0;
    qreal horizontalPadding = 0;
    qreal minHeight = 0;
    qreal radius = 0;
    QColor fill;
    QColor border;
    qreal borderWidth = 0;
    qreal symbolSize = 0;
    int symbolWeight = 0;
    QColor symbolColor;
    QString clearSymbol;
    qreal clearSize = 0;
    QColor clearColor;
    QString clearLabel;

    // Compares each field, so a newly added one takes part by itself. Sizes must match exactly,
    // without tolerance.
    friend bool operator==(const GlassFieldStyleLook&, const GlassFieldStyleLook&) = default;
};

/// The look of a glass field of `kind` ("plain", "secure" or "monospaced"), focused or not: font,
/// textColor, promptColor, spacing, horizontalPadding, minHeight, radius, fill, border, borderWidth,
/// symbolSize, symbolWeight, symbolColor, clearSymbol, clearSize, clearColor and clearLabel.
class GlassFieldStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::GlassFieldStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)

public:
    explicit GlassFieldStyle(QObject* parent = nullptr);
    GlassFieldStyleLook look() const { return look_; }

    QString kind() const { return kind_; }
    /// Any other name counts as plain.
    void setKind(const QString& kind);
    bool focused() const { return focused_; }
    void setFocused(bool focused);

protected:
    bool choose(const StyleContext& context) override;
    // Being const, it works only from the inputs and the context and leaves storing the result to
    // choose.
    GlassFieldStyleLook build(const StyleContext& context) const;

private:
    // Starts at the same kind that unknown names fall back to.
    QString kind_ = QStringLiteral("plain");
    bool focused_ = false;
    GlassFieldStyleLook look_;
};

} // namespace tessary::ui::quick
