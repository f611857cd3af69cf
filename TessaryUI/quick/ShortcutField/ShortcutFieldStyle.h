/*
 * Holds the inputs of a shortcut field's appearance and the finished look made from them, for use
 * in QML. Each input lives in `state_` and is written through the inherited `change`; the look is
 * built as a whole for `choose` and handed out by value. Nothing here listens for keys: whether
 * the field records or refused a key is told from outside.
 */
#pragma once

#include "TessaryUI/ShortcutField/ShortcutField.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QVariant>

namespace tessary::ui::quick {

/// What `ShortcutFieldStyle` offers its QML file as `look`.
struct ShortcutFieldStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(shortcutFieldStyleLook)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(bool showsFocusRing MEMBER showsFocusRing)
    Q_PROPERTY(QColor focusRing MEMBER focusRing)
    Q_PROPERTY(qreal focusRingWidth MEMBER focusRingWidth)
    Q_PROPERTY(bool showsClear MEMBER showsClear)
    Q_PROPERTY(QString accessibilityValue MEMBER accessibilityValue)
    Q_PROPERTY(bool offersClear MEMBER offersClear)
    Q_PROPERTY(qreal width MEMBER width)
    Q_PROPERTY(qreal height MEMBER height)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal minimumScale MEMBER minimumScale)
    Q_PROPERTY(QString clearSymbol MEMBER clearSymbol)
    Q_PROPERTY(qreal clearSize MEMBER clearSize)
    Q_PROPERTY(QColor clearColor MEMBER clearColor)
    Q_PROPERTY(QString clearLabel MEMBER clearLabel)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(QFont tipFont MEMBER tipFont)
    Q_PROPERTY(QColor tipColor MEMBER tipColor)
    Q_PROPERTY(QColor tipFill MEMBER tipFill)
    Q_PROPERTY(QColor tipBorder MEMBER tipBorder)

public:
    QString text;
    // Includes the tracking as absolute letter spacing, so it is not to be added again.
    QFont font;
    // Like the other colours here, already resolved for one colour scheme; another scheme needs a
    // new look.
    QColor textColor;
    QColor fill;
    QColor border;
    qreal borderWidth = 0;
    bool showsFocusRing = false;
    // Transparent in a built look while `showsFocusRing` is false.
    QColor focusRing;
    qreal focusRingWidth = 0;
    bool showsClear = false;
    QString accessibilityValue;
    // The two clear flags come from separate fields of the shared look, so neither may stand in
    // for the other.
    bool offersClear = false;
    // `ShortcutField::width` is given a text measure and no state, so the width does not follow
    // the text shown now.
    qreal width = 0;
    qreal height = 0;
    qreal horizontalPadding = 0;
    qreal spacing = 0;
    qreal minimumScale = 0;
    QString clearSymbol;
    qreal clearSize = 0;
    QColor clearColor;
    QString clearLabel;
    QString help;
    QFont tipFont;
    QColor tipColor;
    QColor tipFill;
    QColor tipBorder;

    // Compares each field, numbers exactly; a field added above takes part by itself.
    friend bool operator==(const ShortcutFieldStyleLook&, const ShortcutFieldStyleLook&) = default;
};

/// The look of a shortcut field in one state: text, font (its letter spacing the tracking), textColor,
/// fill, border, borderWidth, the focus ring (showsFocusRing, focusRing, focusRingWidth), showsClear,
/// accessibilityValue, offersClear; the width its texts need, the fixed height,
/// horizontalPadding, spacing and minimumScale; the clear button's clearSymbol, clearSize, clearColor
/// and clearLabel; help, and the tip that shows it: tipFont, tipColor, tipFill, tipBorder. `animation` is how a change
/// between recording and not moves.
class ShortcutFieldStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::ShortcutFieldStyleLook look READ look NOTIFY lookChanged)
    /// `{ keyCode, modifiers }`, or null for none.
    Q_PROPERTY(QVariant shortcut READ shortcut WRITE setShortcut NOTIFY inputsChanged)
    Q_PROPERTY(bool clashes READ clashes WRITE setClashes NOTIFY inputsChanged)
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY inputsChanged)
    Q_PROPERTY(bool refused READ refused WRITE setRefused NOTIFY inputsChanged)
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY inputsChanged)
    Q_PROPERTY(bool showsRecording READ showsRecording WRITE setShowsRecording NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit ShortcutFieldStyle(QObject* parent = nullptr);
    ShortcutFieldStyleLook look() const { return look_; }

    // Made anew at each read from the parsed shortcut, so a value that did not parse reads back as
    // null.
    QVariant shortcut() const;
    void setShortcut(const QVariant& shortcut);
    bool clashes() const { return state_.clashes; }
    // Going through `change` matters: a bare write to `state_` would bypass the inherited handling
    // of a new value.
    void setClashes(bool clashes) { change(state_.clashes, clashes); }
    bool recording() const { return state_.recording; }
    void setRecording(bool recording) { change(state_.recording, recording); }
    bool refused() const { return state_.refused; }
    void setRefused(bool refused) { change(state_.refused, refused); }
    bool hover() const { return state_.hover; }
    void setHover(bool hover) { change(state_.hover, hover); }
    bool showsRecording() const { return state_.showsRecording; }
    // Independent of `recording`: setting one leaves the other as it was.
    void setShowsRecording(bool shows) { change(state_.showsRecording, shows); }
    bool focused() const { return state_.focused; }
    void setFocused(bool focused) { change(state_.focused, focused); }
    MotionAnimation animation() const;

protected:
    bool choose(const StyleContext& context) override;
    // Reads `state_` and the given context and changes no member; storing is left to `choose`.
    ShortcutFieldStyleLook build(const StyleContext& context) const;

private:
    // Its `keyCharacter` is derived from its `shortcut`, so the two must be replaced together, as
    // `setShortcut` does.
    ShortcutFieldState state_;
    // Holds the defaults, with empty texts and zero sizes, until `choose` first runs.
    ShortcutFieldStyleLook look_;
};

} // namespace tessary::ui::quick
