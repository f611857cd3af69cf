#pragma once

#include "TessaryUI/ShortcutField/ShortcutField.h"
#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <QVariant>

namespace tessary::ui::quick {

/// The look of a shortcut field in one state: text, font (its letter spacing the tracking), textColor,
/// fill, border, borderWidth, showsClear, accessibilityValue, offersClear; the fixed width, height,
/// horizontalPadding, spacing and minimumScale; the clear button's clearSymbol, clearSize, clearColor
/// and clearLabel; help, and the tip that shows it: tipFont, tipColor, tipFill, tipBorder. `animation` is how a change
/// between recording and not moves.
class ShortcutFieldStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    /// `{ keyCode, modifiers }`, or null for none.
    Q_PROPERTY(QVariant shortcut READ shortcut WRITE setShortcut NOTIFY inputsChanged)
    Q_PROPERTY(bool clashes READ clashes WRITE setClashes NOTIFY inputsChanged)
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY inputsChanged)
    Q_PROPERTY(bool refused READ refused WRITE setRefused NOTIFY inputsChanged)
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY inputsChanged)
    Q_PROPERTY(bool showsRecording READ showsRecording WRITE setShowsRecording NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit ShortcutFieldStyle(QObject* parent = nullptr);

    QVariant shortcut() const;
    void setShortcut(const QVariant& shortcut);
    bool clashes() const { return state_.clashes; }
    void setClashes(bool clashes) { change(state_.clashes, clashes); }
    bool recording() const { return state_.recording; }
    void setRecording(bool recording) { change(state_.recording, recording); }
    bool refused() const { return state_.refused; }
    void setRefused(bool refused) { change(state_.refused, refused); }
    bool hover() const { return state_.hover; }
    void setHover(bool hover) { change(state_.hover, hover); }
    bool showsRecording() const { return state_.showsRecording; }
    void setShowsRecording(bool shows) { change(state_.showsRecording, shows); }
    MotionAnimation animation() const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    ShortcutFieldState state_;
};

} // namespace tessary::ui::quick
