#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// The look of a busy bar: spacing, minHeight, lineSpacing, sentenceFont, sentenceColor, barHeight, track,
/// dashColor, dashCyclesPerSecond, dashLineWidth; whether it shows the fraction (showsProgress) and the
/// fraction itself (fraction); Stop (hasStop, stopTitle).
class BusyBarStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    /// The fraction done; anything but a number means nobody knows.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(bool hasStop READ hasStop WRITE setHasStop NOTIFY inputsChanged)

public:
    explicit BusyBarStyle(QObject* parent = nullptr);

    QVariant value() const { return value_; }
    void setValue(const QVariant& value);
    bool hasStop() const { return hasStop_; }
    void setHasStop(bool hasStop);

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    QVariant value_;
    bool hasStop_ = false;
};

} // namespace tessary::ui::quick
