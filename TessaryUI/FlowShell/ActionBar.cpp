/*
 * Turns the bar's fields into key handling, clicks and looks. Key presses pass through answers()
 * and then share click() with the mouse, so both obey the same busy and enabled checks.
 */
#include "TessaryUI/FlowShell/ActionBar.h"

namespace tessary::ui {

bool ActionBar::answers(Key key) const
{
    if (busy || !enabled)
        return false;
    return key == Key::commandReturn || returnKey;
}

bool ActionBar::press(Key key) const
{
    if (!answers(key))
        return false;
    // The key counts as handled even when `run` is empty and click() does nothing.
    click();
    return true;
}

void ActionBar::click() const
{
    if (busy || !enabled || !run)
        return;
    // A copy: the owner may rebuild the bar from inside its action.
    const std::function<void()> action = run;
    action();
}

std::optional<BusyBar> ActionBar::busyBar() const
{
    if (!busy)
        return std::nullopt;
    return BusyBar{busy->sentence, busy->value, busy->stop};
}

ActionBarSpec ActionBar::spec(const Accent& accent) const
{
    ActionBarSpec bar;
    bar.background = Surface::card().opacity(0.6);
    bar.hairline = Surface::hairline();
    bar.lineColor = Ink::secondary();
    // A note without an action is plain text.
    bar.noteColor = note && note->isLink() ? accent.ink : Ink::secondary();
    return bar;
}

} // namespace tessary::ui
