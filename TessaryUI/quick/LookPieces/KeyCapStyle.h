#pragma once

#include "TessaryUI/quick/Environment/Style.h"

#include <QRectF>
#include <QSizeF>

namespace tessary::ui::quick {

/// What `KeyCapStyle` offers its QML file as `look`.
struct KeyCapStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(keyCapStyleLook)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(QColor lipColor MEMBER lipColor)

public:
    QFont font;
    QColor textColor;
    qreal horizontalPadding = 0;
    qreal radius = 0;
    QColor fill;
    QColor border;
    qreal borderWidth = 0;
    QColor lipColor;

    friend bool operator==(const KeyCapStyleLook&, const KeyCapStyleLook&) = default;
};

/// The look of a key cap: font, textColor, horizontalPadding, radius, fill, border, borderWidth and
/// lipColor, with the key's size around its name and the frame of its lip.
class KeyCapStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::KeyCapStyleLook look READ look NOTIFY lookChanged)

public:
    explicit KeyCapStyle(QObject* parent = nullptr);
    KeyCapStyleLook look() const { return look_; }

    /// The key's size around a name of `text` size.
    Q_INVOKABLE QSizeF size(const QSizeF& text) const;
    /// The lip's frame inside a key of `key` size.
    Q_INVOKABLE QRectF lipFrame(const QSizeF& key) const;

protected:
    bool choose(const StyleContext& context) override;
    KeyCapStyleLook build(const StyleContext& context) const;

private:
    KeyCapStyleLook look_;
};

} // namespace tessary::ui::quick
