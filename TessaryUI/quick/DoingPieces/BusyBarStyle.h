#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// What `BusyBarStyle` offers its QML file as `look`.
struct BusyBarStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(busyBarStyleLook)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(qreal lineSpacing MEMBER lineSpacing)
    Q_PROPERTY(QFont sentenceFont MEMBER sentenceFont)
    Q_PROPERTY(QColor sentenceColor MEMBER sentenceColor)
    Q_PROPERTY(qreal barHeight MEMBER barHeight)
    Q_PROPERTY(QColor track MEMBER track)
    Q_PROPERTY(QColor dashColor MEMBER dashColor)
    Q_PROPERTY(qreal dashCyclesPerSecond MEMBER dashCyclesPerSecond)
    Q_PROPERTY(qreal dashLineWidth MEMBER dashLineWidth)
    Q_PROPERTY(bool dashesAccessible MEMBER dashesAccessible)
    Q_PROPERTY(bool showsProgress MEMBER showsProgress)
    Q_PROPERTY(qreal fraction MEMBER fraction)
    Q_PROPERTY(bool hasStop MEMBER hasStop)
    Q_PROPERTY(QString stopTitle MEMBER stopTitle)

public:
    qreal spacing = 0;
    qreal minHeight = 0;
    qreal lineSpacing = 0;
    QFont sentenceFont;
    QColor sentenceColor;
    qreal barHeight = 0;
    QColor track;
    QColor dashColor;
    qreal dashCyclesPerSecond = 0;
    qreal dashLineWidth = 0;
    bool dashesAccessible = false;
    bool showsProgress = false;
    qreal fraction = 0;
    bool hasStop = false;
    QString stopTitle;

    friend bool operator==(const BusyBarStyleLook&, const BusyBarStyleLook&) = default;
};

/// The look of a busy bar: spacing, minHeight, lineSpacing, sentenceFont, sentenceColor, barHeight, track,
/// dashColor, dashCyclesPerSecond, dashLineWidth; whether it shows the fraction (showsProgress) and the
/// fraction itself (fraction); Stop (hasStop, stopTitle).
class BusyBarStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::BusyBarStyleLook look READ look NOTIFY lookChanged)
    /// The fraction done; anything but a number means nobody knows.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(bool hasStop READ hasStop WRITE setHasStop NOTIFY inputsChanged)

public:
    explicit BusyBarStyle(QObject* parent = nullptr);
    BusyBarStyleLook look() const { return look_; }

    QVariant value() const { return value_; }
    void setValue(const QVariant& value);
    bool hasStop() const { return hasStop_; }
    void setHasStop(bool hasStop);

protected:
    bool choose(const StyleContext& context) override;
    BusyBarStyleLook build(const StyleContext& context) const;

private:
    QVariant value_;
    bool hasStop_ = false;
    BusyBarStyleLook look_;
};

} // namespace tessary::ui::quick
