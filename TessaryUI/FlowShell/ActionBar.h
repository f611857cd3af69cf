#pragma once

#include "TessaryUI/DoingPieces/BusyBar.h"
#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <functional>
#include <optional>
#include <string>

namespace tessary::ui {

/// The frame of an action bar and the look of its line, note and button.
struct ActionBarSpec {
    double spacing = 12;
    double padding = 18;
    double minHeight = 72;
    /// Extends under the window's edges.
    Color background;
    /// A hairline along the top edge.
    Color hairline;
    double hairlineHeight = 1;
    double textSpacing = 2;
    /// The line and the note: one line each, cut short at the end, digits of one width.
    FontToken lineFont = Font::bodyText;
    Color lineColor;
    FontToken noteFont = Font::captionText;
    /// The accent's ink for a link, secondary ink for plain text.
    Color noteColor;
    bool monospacedDigits = true;
    /// Between the texts and the button.
    double minSpacer = 12;
    PillButton button{true, true};
};

/// The strip along the bottom of a flow screen: one line on what the action will do, maybe a note, and
/// the button that runs it; while the action runs, a busy bar in their place. It keeps no state.
struct ActionBar {
    struct Busy {
        std::string sentence;
        std::optional<double> value;
        std::function<void()> stop;
    };
    struct Note {
        std::string text;
        /// Read to a screen reader for a link only.
        std::string hint;
        std::function<void()> run;

        bool isLink() const { return static_cast<bool>(run); }
    };
    enum class Key {
        /// Return: the button's own shortcut, when the bar has it.
        plainReturn,
        /// Command-Return: the hidden twin's shortcut.
        commandReturn,
    };

    std::string line;
    std::string action;
    bool enabled = true;
    bool returnKey = true;
    std::optional<Busy> busy;
    std::optional<Note> note;
    std::function<void()> run;

    /// At rest the bar shows its line, note and button; busy, only the busy bar.
    bool showsButton() const { return !busy; }
    /// Whether a shortcut is live now: never while busy or disabled, Return only with `returnKey`.
    bool answers(Key key) const;
    /// A key press: runs the action when the key is live; whether it was handled.
    bool press(Key key) const;
    /// A click on the button, which a disabled or busy bar ignores.
    void click() const;
    /// The busy bar shown while busy.
    std::optional<BusyBar> busyBar() const;

    ActionBarSpec spec(const Accent& accent) const;
};

} // namespace tessary::ui
