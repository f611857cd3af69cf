/*
 * Runs an action at once or parks it in an optional the caller owns until the user answers, and
 * works out how the card that asks is laid out and styled. That optional is the only state the
 * asking, cancelling and confirming steps share. The layout and style functions just compute
 * values from their arguments and the design tokens.
 */
#include "TessaryUI/DoingPieces/CountedConfirm.h"

#include "TessaryKit/text/Copy.h"

#include <algorithm>

namespace tessary::ui {

CountedConfirm::CountedConfirm(std::int64_t count, std::string title, std::string line, std::string button,
                               bool returnConfirms, std::function<void()> run)
    : id(platform::UUID::random()),
      count(count),
      title(std::move(title)),
      line(std::move(line)),
      button(std::move(button)),
      returnConfirms(returnConfirms),
      run(std::move(run))
{
}

void CountedConfirm::ask(std::optional<CountedConfirm>& pending) const
{
    if (count > 1) {
        pending = *this;
        return;
    }
    // A copy, so that an action that replaces this very confirmation runs to its end.
    const std::function<void()> action = run;
    if (action)
        action();
}

namespace ConfirmCount {

void cancel(std::optional<CountedConfirm>& pending) { pending.reset(); }

void confirm(std::optional<CountedConfirm>& pending)
{
    if (!pending)
        return;
    // Moved out before the reset destroys the stored confirmation. Resetting after the call
    // instead would wipe a question the action had just asked.
    const std::function<void()> action = std::move(pending->run);
    pending.reset();
    if (action)
        action();
}

bool returnPressed(std::optional<CountedConfirm>& pending)
{
    // On false the pending confirmation stays as it was.
    if (!pending || !pending->returnConfirms)
        return false;
    confirm(pending);
    return true;
}

} // namespace ConfirmCount

ConfirmCardSpec confirmCardSpec()
{
    ConfirmCardSpec card;
    card.titleColor = Ink::primary();
    card.lineColor = Ink::secondary();
    card.cancelTitle = Copy::Doing::cancel();
    card.edge = Surface::cardStroke();
    card.shadow = {Color(0x000000, 0.35), 18, 0, 8};
    card.scrim = Color(0x000000, 0.35);
    return card;
}

ConfirmLineFit fitConfirmLine(const ConfirmCardSpec& card, double room, double titleHeight, double lineHeight,
                              double buttonHeight)
{
    // From the top: padding, the title, the stack's spacing, the line, the spacing and the room above the
    // button row, the buttons, padding.
    const double around = 2 * card.padding + titleHeight + 2 * card.spacing + card.buttonRowTop + buttonHeight;
    // With the default card, a title of 20 and buttons of 30, `around` is 126. In a room of 300 a
    // line of 174 still fits, while one of 400 gets 174 and scrolls. In a room of 150 that line
    // gets 48, not 24.
    if (around + lineHeight <= room)
        return {.height = lineHeight, .scrolls = false};
    // A line no taller than the least it is given shows whole: the card then reaches past the room.
    const double height = std::min(lineHeight, std::max(minimumLine, room - around));
    return {.height = height, .scrolls = height < lineHeight};
}

std::vector<std::string> confirmParagraphs(std::string_view line)
{
    std::vector<std::string> paragraphs;
    // "a\n\nb" gives "a", "" and "b"; empty text gives one empty paragraph, and a trailing break
    // adds an empty last one.
    for (std::size_t from = 0;;) {
        const std::size_t end = line.find('\n', from);
        paragraphs.emplace_back(line.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos)
            return paragraphs;
        from = end + 1;
    }
}

PillSpec DangerButton::spec(bool enabled, bool pressed, bool reduceMotion) const
{
    // Cleared when disabled, so the scale below stays at 1 too.
    pressed = pressed && enabled;
    PillSpec danger;
    danger.font = Font::controlLabel.weighted(FontWeight::semibold);
    danger.foreground = Color::adaptive({0x000000, 0.8}, {0xFFFFFF, 1.0});
    danger.horizontalPadding = 14;
    danger.verticalPadding = 6;
    danger.fill = Gradient::solid(Ink::danger());
    danger.edge = Color(0xFFFFFF, 0.25);
    danger.edgeWidth = 1;
    danger.opacity = !enabled ? 0.4 : pressed ? 0.85 : 1.0;
    danger.scale = pressed && !reduceMotion ? 0.97 : 1.0;
    danger.pressAnimation = Motion::easeOut012;
    return danger;
}

} // namespace tessary::ui
