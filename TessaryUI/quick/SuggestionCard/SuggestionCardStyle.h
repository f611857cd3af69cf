/*
 * Declares the QML-facing style of a suggestion card and the value type that carries its result.
 * Inputs arrive as writable properties and are stored as given; `choose()` derives a complete
 * `SuggestionCardStyleLook` from them and the style context. QML reads that result through the
 * read-only `look` property, so a binding gets finished colours, fonts, texts and flags and needs
 * no rules of its own.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// What `SuggestionCardStyle` offers its QML file as `look`.
struct SuggestionCardStyleLook {
    // A gadget has properties but no signals, so QML learns of a changed field only through
    // `lookChanged` on the owning style. Each MEMBER name must match a field below.
    Q_GADGET
    QML_VALUE_TYPE(suggestionCardStyleLook)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor stroke MEMBER stroke)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth)
    Q_PROPERTY(qreal tickTop MEMBER tickTop)
    Q_PROPERTY(qreal symbolSize MEMBER symbolSize)
    Q_PROPERTY(int symbolWeight MEMBER symbolWeight)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor)
    Q_PROPERTY(qreal symbolWidth MEMBER symbolWidth)
    Q_PROPERTY(qreal symbolTop MEMBER symbolTop)
    Q_PROPERTY(qreal columnSpacing MEMBER columnSpacing)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(bool hasSize MEMBER hasSize)
    Q_PROPERTY(qreal sizeValue MEMBER sizeValue)
    Q_PROPERTY(QString sizeText MEMBER sizeText)
    Q_PROPERTY(QFont sizeFont MEMBER sizeFont)
    Q_PROPERTY(QColor sizeColor MEMBER sizeColor)
    Q_PROPERTY(QFont reasonFont MEMBER reasonFont)
    Q_PROPERTY(QColor reasonColor MEMBER reasonColor)
    Q_PROPERTY(bool showsDetail MEMBER showsDetail)
    Q_PROPERTY(QFont detailFont MEMBER detailFont)
    Q_PROPERTY(QColor detailColor MEMBER detailColor)
    Q_PROPERTY(qreal busyDot MEMBER busyDot)
    Q_PROPERTY(qreal busySpacing MEMBER busySpacing)
    Q_PROPERTY(QColor busyColor MEMBER busyColor)
    Q_PROPERTY(bool hasButton MEMBER hasButton)
    Q_PROPERTY(QString buttonLabel MEMBER buttonLabel)
    Q_PROPERTY(bool chevron MEMBER chevron)
    Q_PROPERTY(QString label MEMBER label)

public:
    qreal spacing = 0;
    qreal padding = 0;
    // Taken from the radius of the look's shape; the rest of the shape is not passed on.
    qreal radius = 0;
    QColor fill;
    QColor stroke;
    qreal strokeWidth = 0;
    qreal tickTop = 0;
    // Size and weight are handed over as separate numbers, whereas the texts get whole `QFont`
    // values.
    qreal symbolSize = 0;
    // A `QFont` weight stored as an int, already converted from the kit's own weight.
    int symbolWeight = 0;
    QColor symbolColor;
    qreal symbolWidth = 0;
    qreal symbolTop = 0;
    qreal columnSpacing = 0;
    QFont titleFont;
    QColor titleColor;
    // Tells a size of zero bytes from no size at all, since `sizeValue` is 0 in both cases.
    bool hasSize = false;
    qreal sizeValue = 0;
    // Empty when the card yields no size text.
    QString sizeText;
    QFont sizeFont;
    QColor sizeColor;
    QFont reasonFont;
    QColor reasonColor;
    // The card's own decision, so QML need not test the `detail` input again.
    bool showsDetail = false;
    QFont detailFont;
    QColor detailColor;
    qreal busyDot = 0;
    qreal busySpacing = 0;
    QColor busyColor;
    bool hasButton = false;
    QString buttonLabel;
    // The outcome of the card's `chevronShown()`, which need not equal the `chevron` input of the
    // style.
    bool chevron = false;
    QString label;

    // Compares every field, so two looks are equal only when nothing QML could read differs.
    friend bool operator==(const SuggestionCardStyleLook&, const SuggestionCardStyleLook&) = default;
};

/// The look of a suggestion card: spacing, padding, radius, fill, stroke, strokeWidth; tickTop; the
/// symbol (symbolFont, symbolColor, symbolWidth, symbolTop); columnSpacing; the texts (titleFont,
/// titleColor, sizeFont, sizeColor, sizeText, hasSize, reasonFont, reasonColor, detailFont, detailColor,
/// showsDetail, busyDot, busySpacing, busyColor); the button (hasButton, buttonLabel, chevron); and the
/// card's accessibility label (label).
class SuggestionCardStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::SuggestionCardStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    /// Bytes; anything but a number means none.
    Q_PROPERTY(QVariant size READ size WRITE setSize NOTIFY inputsChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY inputsChanged)
    /// A text, or nothing (undefined or null) for none.
    Q_PROPERTY(QVariant detail READ detail WRITE setDetail NOTIFY inputsChanged)
    Q_PROPERTY(QVariant openTitle READ openTitle WRITE setOpenTitle NOTIFY inputsChanged)
    Q_PROPERTY(bool chevron READ chevron WRITE setChevron NOTIFY inputsChanged)

public:
    explicit SuggestionCardStyle(QObject* parent = nullptr);
    // Returns a copy of the stored look. Setting an input does not alter this value until
    // `choose()` has run.
    SuggestionCardStyleLook look() const { return look_; }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QVariant size() const { return size_; }
    void setSize(const QVariant& size);
    QString reason() const { return reason_; }
    void setReason(const QString& reason);
    QVariant detail() const { return detail_; }
    void setDetail(const QVariant& detail);
    QVariant openTitle() const { return openTitle_; }
    void setOpenTitle(const QVariant& title);
    bool chevron() const { return chevron_; }
    void setChevron(bool chevron);

protected:
    // Returns what `keep()` reports for the stored look and the newly built one.
    bool choose(const StyleContext& context) override;
    // Reads the inputs and the context and changes no member, so it can be called without touching
    // the stored look.
    SuggestionCardStyleLook build(const StyleContext& context) const;

private:
    QString title_;
    // Held as the raw variant; a value that is not a number stays readable here and becomes "no
    // size" only in `build()`.
    QVariant size_;
    QString reason_;
    QVariant detail_;
    QVariant openTitle_;
    bool chevron_ = false;
    // Holds the default field values until a built look is kept.
    SuggestionCardStyleLook look_;
};

} // namespace tessary::ui::quick
