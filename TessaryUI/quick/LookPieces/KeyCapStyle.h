#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QRectF>
#include <QSizeF>

namespace tessary::ui::quick {

/// The look of a key cap: font, textColor, horizontalPadding, radius, fill, border, borderWidth and
/// lipColor, with the key's size around its name and the frame of its lip.
class KeyCapStyle : public Style {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyCapStyle(QObject* parent = nullptr);

    /// The key's size around a name of `text` size.
    Q_INVOKABLE QSizeF size(const QSizeF& text) const;
    /// The lip's frame inside a key of `key` size.
    Q_INVOKABLE QRectF lipFrame(const QSizeF& key) const;

protected:
    QVariantMap build(const StyleContext& context) const override;
};

} // namespace tessary::ui::quick
