#pragma once

#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/DesignTokens.h"
#include "platform/base/UUID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessary::ui {

/// One question put to the user before an action that touches several items: how many, the card's
/// texts and the action. Each one made is a new one, with an identifier of its own.
struct CountedConfirm {
    CountedConfirm(std::int64_t count, std::string title, std::string line, std::string button, bool returnConfirms,
                   std::function<void()> run);

    platform::UUID id;
    std::int64_t count = 0;
    /// Already worded and counted by the caller.
    std::string title;
    std::string line;
    std::string button;
    bool returnConfirms = false;
    std::function<void()> run;

    /// For one item or none (a negative count too) runs the action at once and leaves `pending` as it
    /// was; for more stores itself into `pending`, which shows the card, and runs nothing.
    void ask(std::optional<CountedConfirm>& pending) const;
};

/// What the card's buttons and keys do to the owner's pending confirmation.
namespace ConfirmCount {

/// Cancel and Escape: the confirmation goes, its action never runs.
void cancel(std::optional<CountedConfirm>& pending);
/// The confirm button: clears `pending` first, then runs the action once, so an action that asks again
/// gets its own card.
void confirm(std::optional<CountedConfirm>& pending);
/// Return on the card: confirms only when the confirmation shown lets Return confirm; whether it did.
bool returnPressed(std::optional<CountedConfirm>& pending);

} // namespace ConfirmCount

/// The card of a counted confirmation and, for the in-place form, the dimmed area around it.
struct ConfirmCardSpec {
    double width = 380;
    double padding = 24;
    double spacing = 8;
    /// Above the button row, besides the stack's spacing.
    double buttonRowTop = 12;
    double buttonSpacing = 8;
    FontToken titleFont = Font::cardTitle;
    Color titleColor;
    /// The line wraps to as many lines as it needs.
    FontToken lineFont = Font::bodyText;
    Color lineColor;
    std::string cancelTitle;
    PillButton cancelButton{false, false};

    // In place only: the card's shape, edge and shadow over a scrim that takes every click.
    Shape shape = Shape::roundedRectangle(Radius::sheet);
    Color edge;
    double edgeWidth = 1;
    Shadow shadow;
    Color scrim;
};

ConfirmCardSpec confirmCardSpec();

/// The style of a destructive action's button: a capsule filled with `Ink.danger`.
struct DangerButton {
    /// A disabled button cannot be pressed; reduced motion keeps the scale at 1 but not the fade.
    PillSpec spec(bool enabled, bool pressed, bool reduceMotion) const;
};

} // namespace tessary::ui
