/*
 * Turns the watch's callbacks into reports of changes only.
 */
#include "TessaryUI/WindowPieces/OnScreen.h"

namespace tessary::ui {

OnScreen::OnScreen(std::shared_ptr<WindowWatch> watch, Changed changed)
    : watch_(std::move(watch)), changed_(std::move(changed))
{
    watch_->onChange([this] { evaluate(); });
}

// The callback captures this, and the shared watch may outlive it.
OnScreen::~OnScreen() { watch_->onChange(nullptr); }

void OnScreen::evaluate()
{
    const bool now = watch_->canBeSeen();
    if (now == last_)
        return;
    // Stored first, so a nested call sees the new state.
    last_ = now;
    if (changed_)
        changed_(now);
}

} // namespace tessary::ui
