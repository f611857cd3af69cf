#pragma once

#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/WindowPieces/TitleWidths.h"

#include <QStringList>

namespace tessary::ui::quick {

/// What `OverflowToolRowStyle` offers its QML file as `look`.
struct OverflowToolRowStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(overflowToolRowStyleLook)
    Q_PROPERTY(qreal height MEMBER height)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal minimumSpacer MEMBER minimumSpacer)
    Q_PROPERTY(QString moreTitle MEMBER moreTitle)
    Q_PROPERTY(QString moreSymbol MEMBER moreSymbol)

public:
    qreal height = 0;
    qreal spacing = 0;
    qreal minimumSpacer = 0;
    QString moreTitle;
    QString moreSymbol;

    friend bool operator==(const OverflowToolRowStyleLook&, const OverflowToolRowStyleLook&) = default;
};

/// The look of an overflow tool row: height, spacing, minimumSpacer, moreTitle and moreSymbol; and how
/// many of its tools fit a width, their titles measured in the buttons' font.
class OverflowToolRowStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::OverflowToolRowStyleLook look READ look NOTIFY lookChanged)

public:
    explicit OverflowToolRowStyle(QObject* parent = nullptr);
    OverflowToolRowStyleLook look() const { return look_; }

    /// How many of the leading `tools` show beside the `pinned` tools in `width` points.
    Q_INVOKABLE int fitCount(const QStringList& tools, const QStringList& pinned, qreal width);
    /// What screen readers read as the More menu's value: its tools' titles joined as a list.
    Q_INVOKABLE QString menuValue(const QStringList& titles) const;

protected:
    bool choose(const StyleContext& context) override;
    OverflowToolRowStyleLook build(const StyleContext& context) const;

private:
    TitleWidths widths_;
    OverflowToolRowStyleLook look_;
};

/// What `RowIconButtonStyle` offers its QML file as `look`.
struct RowIconButtonStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(rowIconButtonStyleLook)
    Q_PROPERTY(qreal diameter MEMBER diameter)
    Q_PROPERTY(qreal symbolSize MEMBER symbolSize)
    Q_PROPERTY(int symbolWeight MEMBER symbolWeight)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(qreal opacity MEMBER opacity)

public:
    qreal diameter = 0;
    qreal symbolSize = 0;
    int symbolWeight = 0;
    QColor symbolColor;
    QColor fill;
    qreal opacity = 0;

    friend bool operator==(const RowIconButtonStyleLook&, const RowIconButtonStyleLook&) = default;
};

/// The look of a round icon button at the end of a list row, enabled or not: diameter, symbolSize,
/// symbolWeight, symbolColor, fill and opacity.
class RowIconButtonStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::RowIconButtonStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)

public:
    explicit RowIconButtonStyle(QObject* parent = nullptr);
    RowIconButtonStyleLook look() const { return look_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { change(enabled_, enabled); }

protected:
    bool choose(const StyleContext& context) override;
    RowIconButtonStyleLook build(const StyleContext& context) const;

private:
    bool enabled_ = true;
    RowIconButtonStyleLook look_;
};

} // namespace tessary::ui::quick
