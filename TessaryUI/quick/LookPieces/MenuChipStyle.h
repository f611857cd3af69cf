#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

namespace tessary::ui::quick {

/// One line of a menu chip's menu, as `MenuChipStyle::items` makes it.
struct MenuChipLine {
    Q_GADGET
    QML_VALUE_TYPE(menuChipLine)
    /// "divider", "header" or "choice".
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool checked MEMBER checked)
    Q_PROPERTY(bool enabled MEMBER enabled)
    /// A choice that can be picked.
    Q_PROPERTY(bool pickable MEMBER pickable)
    /// Where its choice is: the section's place and the choice's place in it.
    Q_PROPERTY(int section MEMBER section)
    Q_PROPERTY(int position MEMBER position)

public:
    QString kind;
    QString text;
    bool checked = false;
    bool enabled = true;
    bool pickable = false;
    int section = 0;
    int position = 0;

    friend bool operator==(const MenuChipLine&, const MenuChipLine&) = default;
};

struct MenuChipLineList {
    Q_GADGET
    QML_FOREIGN(QList<tessary::ui::quick::MenuChipLine>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(tessary::ui::quick::MenuChipLine)
};

/// What `MenuChipStyle` offers its QML file as `look`.
struct MenuChipStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(menuChipStyleLook)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal minSpacer MEMBER minSpacer)
    Q_PROPERTY(QString chevron MEMBER chevron)
    Q_PROPERTY(qreal chevronSize MEMBER chevronSize)
    Q_PROPERTY(int chevronWeight MEMBER chevronWeight)
    Q_PROPERTY(QColor chevronColor MEMBER chevronColor)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal menuGap MEMBER menuGap)
    Q_PROPERTY(qreal menuPadding MEMBER menuPadding)
    Q_PROPERTY(qreal menuMaxWidth MEMBER menuMaxWidth)
    Q_PROPERTY(qreal menuRadius MEMBER menuRadius)
    Q_PROPERTY(QColor menuFillTop MEMBER menuFillTop)
    Q_PROPERTY(QColor menuFillBottom MEMBER menuFillBottom)
    Q_PROPERTY(QColor menuEdgeTop MEMBER menuEdgeTop)
    Q_PROPERTY(QColor menuEdgeBottom MEMBER menuEdgeBottom)
    Q_PROPERTY(qreal menuEdgeWidth MEMBER menuEdgeWidth)
    Q_PROPERTY(QColor menuShadowColor MEMBER menuShadowColor)
    Q_PROPERTY(qreal menuShadowRadius MEMBER menuShadowRadius)
    Q_PROPERTY(qreal menuShadowY MEMBER menuShadowY)

public:
    QFont font;
    QColor textColor;
    qreal spacing = 0;
    qreal minSpacer = 0;
    QString chevron;
    qreal chevronSize = 0;
    int chevronWeight = 0;
    QColor chevronColor;
    qreal horizontalPadding = 0;
    qreal minHeight = 0;
    QColor fill;
    QColor border;
    qreal borderWidth = 0;
    qreal menuGap = 0;
    qreal menuPadding = 0;
    qreal menuMaxWidth = 0;
    qreal menuRadius = 0;
    QColor menuFillTop;
    QColor menuFillBottom;
    QColor menuEdgeTop;
    QColor menuEdgeBottom;
    qreal menuEdgeWidth = 0;
    QColor menuShadowColor;
    qreal menuShadowRadius = 0;
    qreal menuShadowY = 0;

    friend bool operator==(const MenuChipStyleLook&, const MenuChipStyleLook&) = default;
};

/// The look of a menu chip: font, textColor, spacing, minSpacer, chevron, chevronSize, chevronWeight,
/// chevronColor, horizontalPadding, minHeight, fill, border and borderWidth; of the menu it opens:
/// menuGap, menuPadding, menuMaxWidth, menuRadius, menuFillTop, menuFillBottom, menuEdgeTop,
/// menuEdgeBottom, menuEdgeWidth, menuShadowColor, menuShadowRadius, menuShadowY; and the lines of
/// that menu.
class MenuChipStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::MenuChipStyleLook look READ look NOTIFY lookChanged)

public:
    explicit MenuChipStyle(QObject* parent = nullptr);
    MenuChipStyleLook look() const { return look_; }

    /// The lines of the menu for `sections` of `{ title, choices }` (a title that is not a string is
    /// none). A choice is the selection when it is strictly equal to it; `label` names a choice and
    /// `disabled`, when a function, answers which choices cannot be picked.
    Q_INVOKABLE QList<tessary::ui::quick::MenuChipLine> items(const QJSValue& sections, const QJSValue& selection,
                                                              const QJSValue& label, const QJSValue& disabled) const;
    /// The line of `lines` (as `items` gives them) a key moves the highlight to from line `from` (−1:
    /// none yet), `step` lines on; −1 when none can be picked. The lines come as the chip holds them, in
    /// a `var`: the QML compiled to C++ by Qt 6.4 converts such a list to one of its lines on its way to a
    /// parameter typed as the list, and the call then sees none.
    Q_INVOKABLE int nextLine(const QVariant& lines, int from, int step) const;
    /// The line highlighted when the menu opens: the current choice, or −1.
    Q_INVOKABLE int checkedLine(const QVariant& lines) const;

protected:
    bool choose(const StyleContext& context) override;
    MenuChipStyleLook build(const StyleContext& context) const;

private:
    MenuChipStyleLook look_;
};

/// What `MenuChipLineStyle` offers its QML file as `look`.
struct MenuChipLineStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(menuChipLineStyleLook)
    Q_PROPERTY(bool divider MEMBER divider)
    Q_PROPERTY(qreal height MEMBER height)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal markWidth MEMBER markWidth)
    Q_PROPERTY(QString mark MEMBER mark)
    Q_PROPERTY(qreal markSize MEMBER markSize)
    Q_PROPERTY(int markWeight MEMBER markWeight)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(bool highlight MEMBER highlight)
    Q_PROPERTY(QColor highlightTop MEMBER highlightTop)
    Q_PROPERTY(QColor highlightBottom MEMBER highlightBottom)
    Q_PROPERTY(qreal highlightRadius MEMBER highlightRadius)
    Q_PROPERTY(QColor hairline MEMBER hairline)
    Q_PROPERTY(qreal hairlineWidth MEMBER hairlineWidth)

public:
    bool divider = false;
    qreal height = 0;
    qreal horizontalPadding = 0;
    qreal markWidth = 0;
    QString mark;
    qreal markSize = 0;
    int markWeight = 0;
    QFont font;
    QColor textColor;
    bool highlight = false;
    QColor highlightTop;
    QColor highlightBottom;
    qreal highlightRadius = 0;
    QColor hairline;
    qreal hairlineWidth = 0;

    friend bool operator==(const MenuChipLineStyleLook&, const MenuChipLineStyleLook&) = default;
};

/// The look of one line of a chip's menu, of `kind` ("divider", "header" or "choice"), highlighted or
/// not, enabled or not: divider (whether it is drawn as one), height, horizontalPadding, markWidth, mark, markSize,
/// markWeight, font, textColor, highlight (whether the accent fill shows), highlightTop, highlightBottom,
/// highlightRadius, hairline and hairlineWidth.
class MenuChipLineStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::MenuChipLineStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)

public:
    explicit MenuChipLineStyle(QObject* parent = nullptr);
    MenuChipLineStyleLook look() const { return look_; }

    QString kind() const { return kind_; }
    void setKind(const QString& kind) { change(kind_, kind); }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { change(highlighted_, highlighted); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { change(enabled_, enabled); }

protected:
    bool choose(const StyleContext& context) override;
    MenuChipLineStyleLook build(const StyleContext& context) const;

private:
    QString kind_ = QStringLiteral("choice");
    bool highlighted_ = false;
    bool enabled_ = true;
    MenuChipLineStyleLook look_;
};

} // namespace tessary::ui::quick
