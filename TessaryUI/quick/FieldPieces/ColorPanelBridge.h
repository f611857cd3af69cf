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

/// One colour well's link to the shared panel (`ColorLink` in QML): `open` shows the well's colour and
/// makes this the well that receives the panel's colours, by `picked`; `detach` lets go.
class ColorLinkHandle : public Style {
    Q_OBJECT
    QML_NAMED_ELEMENT(ColorLink)
    Q_PROPERTY(bool current READ current NOTIFY currentChanged)

public:
    explicit ColorLinkHandle(QObject* parent = nullptr);
    ~ColorLinkHandle() override;

    Q_INVOKABLE void open(const QColor& color, bool opacity);
    Q_INVOKABLE void detach();
    bool current() const;

signals:
    void picked(const QColor& color);
    void currentChanged();

protected:
    /// The well's look: swatch, swatchStroke, padding, fill, stroke, strokeWidth.
    QVariantMap build(const StyleContext& context) const override;

private:
    /// Tells every well that the current link may have changed.
    static void currentMoved();

    std::shared_ptr<ColorLink> link_;
};

} // namespace tessary::ui::quick
