#pragma once

#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/DesignTokens.h"
#include "platform/base/UUID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// How the card's line is shown in a window that gives the card `room` points of height: whole while the
/// card fits; otherwise in what the padding, the title and the buttons leave it (never less than
/// `minimumLine`), scrolled, so that Cancel and the confirm button stay in the window. The line is never
/// cut short.
struct ConfirmLineFit {
    double height = 0;
    bool scrolls = false;

    friend bool operator==(const ConfirmLineFit&, const ConfirmLineFit&) = default;
};
/// `titleHeight`, `lineHeight` and `buttonHeight`: what the title, the whole line and the taller button
/// take when laid out at the card's width.
ConfirmLineFit fitConfirmLine(const ConfirmCardSpec& card, double room, double titleHeight, double lineHeight,
                              double buttonHeight);
/// The least height the line is given when the card does not fit: a few lines to scroll through.
inline constexpr double minimumLine = 48;

/// The line's paragraphs, one for each line break, empty ones kept: a line of thousands of them is laid
/// out as it scrolls into view rather than at once.
std::vector<std::string> confirmParagraphs(std::string_view line);

/// The style of a destructive action's button: a capsule filled with `Ink.danger`.
struct DangerButton {
    /// A disabled button cannot be pressed; reduced motion keeps the scale at 1 but not the fade.
    PillSpec spec(bool enabled, bool pressed, bool reduceMotion) const;
};

} // namespace tessary::ui
