#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `AreaSidebarStyle` offers its QML file as `look`.
struct AreaSidebarStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(areaSidebarStyleLook)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(int tileWidth MEMBER tileWidth)
    Q_PROPERTY(qreal iconWidth MEMBER iconWidth)
    Q_PROPERTY(qreal iconHeight MEMBER iconHeight)
    Q_PROPERTY(int iconRadius MEMBER iconRadius)
    Q_PROPERTY(int symbolSize MEMBER symbolSize)
    Q_PROPERTY(int symbolWeight MEMBER symbolWeight)
    Q_PROPERTY(int busyLift MEMBER busyLift)
    Q_PROPERTY(qreal progressWidth MEMBER progressWidth)
    Q_PROPERTY(qreal progressHeight MEMBER progressHeight)
    Q_PROPERTY(int progressBottom MEMBER progressBottom)
    Q_PROPERTY(QColor columnFill MEMBER columnFill)
    Q_PROPERTY(QColor hairline MEMBER hairline)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QFont countFont MEMBER countFont)
    Q_PROPERTY(QColor selectedTop MEMBER selectedTop)
    Q_PROPERTY(QColor selectedBottom MEMBER selectedBottom)
    Q_PROPERTY(QColor selectedShadow MEMBER selectedShadow)
    Q_PROPERTY(QColor selectedSymbol MEMBER selectedSymbol)
    Q_PROPERTY(QColor selectedTitle MEMBER selectedTitle)
    Q_PROPERTY(QColor selectedTrack MEMBER selectedTrack)
    Q_PROPERTY(QColor selectedTint MEMBER selectedTint)
    Q_PROPERTY(QColor symbol MEMBER symbol)
    Q_PROPERTY(QColor title MEMBER title)
    Q_PROPERTY(QColor track MEMBER track)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(QColor ringColor MEMBER ringColor)
    Q_PROPERTY(qreal ringWidth MEMBER ringWidth)
    Q_PROPERTY(qreal ringInset MEMBER ringInset)

public:
    qreal width = 0;
    int tileWidth = 0;
    qreal iconWidth = 0;
    qreal iconHeight = 0;
    int iconRadius = 0;
    int symbolSize = 0;
    int symbolWeight = 0;
    int busyLift = 0;
    qreal progressWidth = 0;
    qreal progressHeight = 0;
    int progressBottom = 0;
    QColor columnFill;
    QColor hairline;
    QFont titleFont;
    QFont countFont;
    QColor selectedTop;
    QColor selectedBottom;
    QColor selectedShadow;
    QColor selectedSymbol;
    QColor selectedTitle;
    QColor selectedTrack;
    QColor selectedTint;
    QColor symbol;
    QColor title;
    QColor track;
    QColor tint;
    QColor ringColor;
    qreal ringWidth = 0;
    qreal ringInset = 0;

    friend bool operator==(const AreaSidebarStyleLook&, const AreaSidebarStyleLook&) = default;
};

/// The look of the area sidebar: width, tileWidth, iconWidth, iconHeight, iconRadius, symbolSize,
/// symbolWeight, busyLift, progressWidth, progressHeight, progressBottom, columnFill, hairline, titleFont,
/// countFont; for a selected tile selectedTop, selectedBottom, selectedShadow, selectedSymbol,
/// selectedTitle, selectedTrack and selectedTint; for the others symbol, title, track and tint; the ring
/// around the chosen tile while the column has the keyboard, ringColor, ringWidth and ringInset. And what
/// a tile reads and draws for its state.
class AreaSidebarStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::AreaSidebarStyleLook look READ look NOTIFY lookChanged)

public:
    explicit AreaSidebarStyle(QObject* parent = nullptr);
    AreaSidebarStyleLook look() const { return look_; }

    /// What a screen reader reads for a tile: `busy` is a share done (a number), "unknown", or nothing
    /// for an idle area; a count below 1 is not read.
    Q_INVOKABLE QString spokenValue(const QVariant& busy, const QVariant& count, const QString& countSpoken) const;
    /// The drawn width of a busy tile's progress line for a share done.
    Q_INVOKABLE double progressLineWidth(double fraction) const;
    /// The digit of the tile's Command shortcut, 0 for none.
    Q_INVOKABLE int shortcutDigit(int index) const;

protected:
    bool choose(const StyleContext& context) override;
    AreaSidebarStyleLook build(const StyleContext& context) const;

private:
    AreaSidebarStyleLook look_;
};

} // namespace tessary::ui::quick
