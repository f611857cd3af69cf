#pragma once

#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QJSValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace tessary::ui::quick {

/// One chip of a chip picker, in the place of its option.
struct ChipPickerChip {
    Q_GADGET
    QML_VALUE_TYPE(chipPickerChip)
    Q_PROPERTY(QString text MEMBER text)

public:
    QString text;

    friend bool operator==(const ChipPickerChip&, const ChipPickerChip&) = default;
};

struct ChipPickerChipList {
    Q_GADGET
    QML_FOREIGN(QList<tessary::ui::quick::ChipPickerChip>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(tessary::ui::quick::ChipPickerChip)
};

/// What `ChipPickerStyle` offers its QML file as `look`.
struct ChipPickerStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(chipPickerStyleLook)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(QColor tray MEMBER tray)
    Q_PROPERTY(QColor trayStroke MEMBER trayStroke)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth)
    Q_PROPERTY(QFont litFont MEMBER litFont)
    Q_PROPERTY(QFont plainFont MEMBER plainFont)
    Q_PROPERTY(QColor litText MEMBER litText)
    Q_PROPERTY(QColor plainText MEMBER plainText)
    Q_PROPERTY(qreal chipPadding MEMBER chipPadding)
    Q_PROPERTY(qreal chipMinHeight MEMBER chipMinHeight)
    Q_PROPERTY(QColor litTop MEMBER litTop)
    Q_PROPERTY(QColor litBottom MEMBER litBottom)
    Q_PROPERTY(QColor litEdge MEMBER litEdge)
    Q_PROPERTY(QColor litShadowColor MEMBER litShadowColor)
    Q_PROPERTY(qreal litShadowRadius MEMBER litShadowRadius)
    Q_PROPERTY(qreal litShadowY MEMBER litShadowY)

public:
    qreal spacing = 0;
    qreal padding = 0;
    QColor tray;
    QColor trayStroke;
    qreal strokeWidth = 0;
    QFont litFont;
    QFont plainFont;
    QColor litText;
    QColor plainText;
    qreal chipPadding = 0;
    qreal chipMinHeight = 0;
    QColor litTop;
    QColor litBottom;
    QColor litEdge;
    QColor litShadowColor;
    qreal litShadowRadius = 0;
    qreal litShadowY = 0;

    friend bool operator==(const ChipPickerStyleLook&, const ChipPickerStyleLook&) = default;
};

/// The look of a chip picker: spacing, padding, tray, trayStroke, strokeWidth, litFont, plainFont,
/// litText, plainText, chipPadding, chipMinHeight, litTop, litBottom, litEdge, litShadowColor,
/// litShadowRadius, litShadowY; `litIndex`, the place of the option equal to `selection` or -1 when none
/// is; `animation`, how the lit capsule slides to a clicked chip; and `chips`, one for each option.
class ChipPickerStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::ChipPickerStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY inputsChanged)
    Q_PROPERTY(QVariant selection READ selection WRITE setSelection NOTIFY inputsChanged)
    Q_PROPERTY(int litIndex READ litIndex NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit ChipPickerStyle(QObject* parent = nullptr);
    ChipPickerStyleLook look() const { return look_; }

    QVariantList options() const { return options_; }
    void setOptions(const QVariantList& options);
    QVariant selection() const { return selection_; }
    void setSelection(const QVariant& selection);
    int litIndex() const;
    MotionAnimation animation() const;

    /// A chip for each of `options`, its text what `label` answers for the option, or the option's own
    /// text when `label` is not a function.
    Q_INVOKABLE QList<tessary::ui::quick::ChipPickerChip> chips(const QJSValue& options, const QJSValue& label) const;

protected:
    bool choose(const StyleContext& context) override;
    ChipPickerStyleLook build(const StyleContext& context) const;

private:
    QVariantList options_;
    QVariant selection_;
    ChipPickerStyleLook look_;
};

} // namespace tessary::ui::quick
