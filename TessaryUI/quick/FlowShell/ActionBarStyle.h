/*
 * Declares the look of an action bar as one value for QML, and the style object that produces it
 * from four inputs and the style context. QML writes the inputs and reads `look`; a new look
 * replaces the old one as a whole, so its colours, measures and key flags belong to the same
 * state.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `ActionBarStyle` offers its QML file as `look`.
struct ActionBarStyleLook {
    // The macro leaves the access private, which is why `public:` has to follow the properties.
    Q_GADGET
    QML_VALUE_TYPE(actionBarStyleLook)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor hairline MEMBER hairline)
    Q_PROPERTY(qreal hairlineHeight MEMBER hairlineHeight)
    Q_PROPERTY(qreal textSpacing MEMBER textSpacing)
    Q_PROPERTY(QFont lineFont MEMBER lineFont)
    Q_PROPERTY(QColor lineColor MEMBER lineColor)
    Q_PROPERTY(QFont noteFont MEMBER noteFont)
    Q_PROPERTY(QColor noteColor MEMBER noteColor)
    Q_PROPERTY(qreal minSpacer MEMBER minSpacer)
    Q_PROPERTY(bool showsButton MEMBER showsButton)
    Q_PROPERTY(bool returnRuns MEMBER returnRuns)
    Q_PROPERTY(bool commandReturnRuns MEMBER commandReturnRuns)

public:
    // Each field is bound to the property of the same name by `MEMBER`, so a rename has to be made
    // in both places. The zeros hold until a first look is built.
    qreal spacing = 0;
    qreal padding = 0;
    qreal minHeight = 0;
    QColor background;
    QColor hairline;
    qreal hairlineHeight = 0;
    qreal textSpacing = 0;
    QFont lineFont;
    QColor lineColor;
    QFont noteFont;
    QColor noteColor;
    qreal minSpacer = 0;
    // These three depend on the inputs and not only on the theme; until a look is built the button
    // is hidden and no key runs the action.
    bool showsButton = false;
    bool returnRuns = false;
    bool commandReturnRuns = false;

    // Compares every field, and a field added later joins by itself, so a difference in a single
    // colour or flag makes two looks unequal.
    friend bool operator==(const ActionBarStyleLook&, const ActionBarStyleLook&) = default;
};

/// The look of an action bar: spacing, padding, minHeight, background, hairline, hairlineHeight,
/// textSpacing, lineFont, lineColor, noteFont, noteColor, minSpacer; and which keys run the action now
/// (returnRuns, commandReturnRuns) and whether the button shows (showsButton).
class ActionBarStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::ActionBarStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool actionEnabled READ actionEnabled WRITE setActionEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool returnKey READ returnKey WRITE setReturnKey NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY inputsChanged)
    Q_PROPERTY(bool noteIsLink READ noteIsLink WRITE setNoteIsLink NOTIFY inputsChanged)

public:
    explicit ActionBarStyle(QObject* parent = nullptr);
    // Hands out a copy, so a caller keeps a consistent look even when the style moves on to the
    // next one.
    ActionBarStyleLook look() const { return look_; }

    bool actionEnabled() const { return actionEnabled_; }
    void setActionEnabled(bool enabled);
    bool returnKey() const { return returnKey_; }
    void setReturnKey(bool returnKey);
    bool busy() const { return busy_; }
    void setBusy(bool busy);
    bool noteIsLink() const { return noteIsLink_; }
    void setNoteIsLink(bool link);

protected:
    bool choose(const StyleContext& context) override;
    // Reads the inputs and the context but changes nothing; storing the result is left to
    // `choose`.
    ActionBarStyleLook build(const StyleContext& context) const;

private:
    // An untouched style describes an enabled bar that takes the Return key, is not busy and has
    // no note link.
    bool actionEnabled_ = true;
    bool returnKey_ = true;
    bool busy_ = false;
    bool noteIsLink_ = false;
    ActionBarStyleLook look_;
};

} // namespace tessary::ui::quick
