#pragma once

#include "TessaryUI/FieldPieces/ColorLink.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tessary::ui::quick {

/// The application's one colour panel, as QML sees it (`ColorPanel`): the colour it shows, whether it
/// offers opacity, and `orderedFront` when a well opens it. The panel host's colour dialog draws it and
/// hands every colour the user picks to `userPicked`, which tells the links.
class ColorPanelBridge : public QObject, public ColorPanel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ColorPanel)
    QML_SINGLETON
    Q_PROPERTY(QColor color READ qcolor NOTIFY colorChanged)
    Q_PROPERTY(bool showsAlpha READ showsAlpha NOTIFY showsAlphaChanged)

public:
    /// The one panel of the process.
    static ColorPanelBridge& shared();
    static ColorPanelBridge* create(QQmlEngine*, QJSEngine*);

    QColor qcolor() const { return color_; }
    bool showsAlpha() const { return showsAlpha_; }

    /// A colour the user picked in the panel.
    Q_INVOKABLE void userPicked(const QColor& color);

    void setShowsAlpha(bool shows) override;
    void setColor(const RGBA& color) override;
    RGBA color() const override;
    void orderFront() override;
    Token observe(std::function<void()> changed) override;
    void removeObserver(Token token) override;

signals:
    void colorChanged();
    void showsAlphaChanged();
    void orderedFront();

private:
    ColorPanelBridge() = default;

    QColor color_ = Qt::white;
    bool showsAlpha_ = false;
    Token last_ = 0;
    std::map<Token, std::function<void()>> observers_;
};

/// What `ColorLinkHandle` offers its QML file as `look`.
struct ColorLinkHandleLook {
    Q_GADGET
    QML_VALUE_TYPE(colorLinkHandleLook)
    Q_PROPERTY(qreal swatch MEMBER swatch)
    Q_PROPERTY(QColor swatchStroke MEMBER swatchStroke)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor stroke MEMBER stroke)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth)

public:
    qreal swatch = 0;
    QColor swatchStroke;
    qreal padding = 0;
    QColor fill;
    QColor stroke;
    qreal strokeWidth = 0;

    friend bool operator==(const ColorLinkHandleLook&, const ColorLinkHandleLook&) = default;
};

/// One colour well's link to the shared panel (`ColorLink` in QML): `open` shows the well's colour and
/// makes this the well that receives the panel's colours, by `picked`; `detach` lets go.
class ColorLinkHandle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_NAMED_ELEMENT(ColorLink)
    Q_PROPERTY(tessary::ui::quick::ColorLinkHandleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool current READ current NOTIFY currentChanged)

public:
    explicit ColorLinkHandle(QObject* parent = nullptr);
    ColorLinkHandleLook look() const { return look_; }
    ~ColorLinkHandle() override;

    Q_INVOKABLE void open(const QColor& color, bool opacity);
    Q_INVOKABLE void detach();
    bool current() const;

signals:
    void picked(const QColor& color);
    void currentChanged();

protected:
    bool choose(const StyleContext& context) override;
    /// The well's look: swatch, swatchStroke, padding, fill, stroke, strokeWidth.
    ColorLinkHandleLook build(const StyleContext& context) const;

private:
    /// Tells every well that the current link may have changed.
    static void currentMoved();

    std::shared_ptr<ColorLink> link_;
    ColorLinkHandleLook look_;
};

} // namespace tessary::ui::quick
