#pragma once

#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/WindowPieces/TitleWidths.h"

#include <QStringList>

namespace tessary::ui::quick {

/// The look of an overflow tool row: height, spacing, minimumSpacer, moreTitle and moreSymbol; and how
/// many of its tools fit a width, their titles measured in the buttons' font.
class OverflowToolRowStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OverflowToolRowStyle(QObject* parent = nullptr);

    /// How many of the leading `tools` show beside the `pinned` tools in `width` points.
    Q_INVOKABLE int fitCount(const QStringList& tools, const QStringList& pinned, qreal width);
    /// What screen readers read as the More menu's value: its tools' titles joined as a list.
    Q_INVOKABLE QString menuValue(const QStringList& titles) const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    TitleWidths widths_;
};

/// The look of a round icon button at the end of a list row, enabled or not: diameter, symbolSize,
/// symbolWeight, symbolColor, fill and opacity.
class RowIconButtonStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)

public:
    explicit RowIconButtonStyle(QObject* parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { change(enabled_, enabled); }

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    bool enabled_ = true;
};

} // namespace tessary::ui::quick
