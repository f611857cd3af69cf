/*
 * Declares the look of a pill button as a value type for QML, and the style object that produces
 * it from four writable inputs. A change of input or context leads through `choose` to `build`,
 * and the result is held in `look_`, which QML reads as a copy. `pillLook` stands apart from the
 * class, so a spec can be converted without a style object.
 */
#pragma once

#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QEasingCurve>

namespace tessary::ui::quick {

/// What `PillStyle` offers its QML file as `look`.
struct PillStyleLook {
    // Q_GADGET ends in a private section, so the `public:` after the properties is needed. With
    // private data members the struct would be no aggregate, and the designated initialisers in
    // `pillLook` would not compile.
    Q_GADGET
    QML_VALUE_TYPE(pillStyleLook)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(qreal fontSize MEMBER fontSize)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(QColor edge MEMBER edge)
    Q_PROPERTY(qreal edgeWidth MEMBER edgeWidth)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(qreal shadowRadius MEMBER shadowRadius)
    Q_PROPERTY(qreal shadowX MEMBER shadowX)
    Q_PROPERTY(qreal shadowY MEMBER shadowY)
    Q_PROPERTY(qreal opacity MEMBER opacity)
    Q_PROPERTY(qreal scale MEMBER scale)

public:
    QFont font;
    // The size from the spec as its own number, beside the font converted from that same spec.
    qreal fontSize = 0;
    QColor foreground;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    QColor fillTop;
    QColor fillBottom;
    QColor edge;
    qreal edgeWidth = 0;
    QColor shadowColor;
    qreal shadowRadius = 0;
    qreal shadowX = 0;
    qreal shadowY = 0;
    // Opacity and scale start at 0, so a look that was never built describes an invisible pill,
    // not a plain one.
    qreal opacity = 0;
    qreal scale = 0;

    // Compares member by member, so a new member counts as a difference without further code here.
    friend bool operator==(const PillStyleLook&, const PillStyleLook&) = default;
};

/// What a pill button's look `spec` gives its QML under `scheme`.
PillStyleLook pillLook(const PillSpec& spec, ColorScheme scheme);

/// The look of a pill button for its state. `animates` is true only while the look changes because the pressed state
/// did: the press animation is bound to that change alone.
class PillStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::PillStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool prominent READ prominent WRITE setProminent NOTIFY inputsChanged)
    Q_PROPERTY(bool large READ large WRITE setLarge NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY inputsChanged)
    Q_PROPERTY(bool animates READ animates NOTIFY animatesChanged)
    Q_PROPERTY(int pressDuration READ pressDuration CONSTANT)
    Q_PROPERTY(QEasingCurve pressEasing READ pressEasing CONSTANT)

public:
    explicit PillStyle(QObject* parent = nullptr);
    PillStyleLook look() const { return look_; }

    bool prominent() const { return pill_.prominent; }
    void setProminent(bool prominent);
    bool large() const { return pill_.large; }
    void setLarge(bool large);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed);
    bool animates() const { return animates_; }
    int pressDuration() const;
    QEasingCurve pressEasing() const;

signals:
    void animatesChanged();

protected:
    bool choose(const StyleContext& context) override;
    // Virtual, so a subclass can supply another look while `choose` goes on passing the result to
    // `keep`. `pill_` is private: an override starts from `PillStyle::build` or the public
    // getters.
    virtual PillStyleLook build(const StyleContext& context) const;

private:
    PillStyleLook look_;
    // Holds the prominent and large inputs itself; the other two inputs are kept beside it.
    PillButton pill_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool animates_ = false;
};

} // namespace tessary::ui::quick
