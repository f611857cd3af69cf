#include "TessaryUI/DoingPieces/CountedConfirm.h"

#include "TessaryKit/text/Copy.h"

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
    const std::function<void()> action = std::move(pending->run);
    pending.reset();
    if (action)
        action();
}

bool returnPressed(std::optional<CountedConfirm>& pending)
{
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

PillSpec DangerButton::spec(bool enabled, bool pressed, bool reduceMotion) const
{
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
