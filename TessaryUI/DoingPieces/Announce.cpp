#include "TessaryUI/DoingPieces/Announce.h"

namespace tessary::ui::Announce {

namespace {

// Main-thread state, as every caller runs on the main thread.
Announcer* current = nullptr;

} // namespace

std::function<void(const std::string&)>& listener()
{
    static std::function<void(const std::string&)> observer;
    return observer;
}

void post(std::string_view text)
{
    std::string said(text);
    // A copy, so that a listener that clears or replaces itself while it runs stays alive to the end.
    if (auto observer = listener())
        observer(said);
    if (!current)
        return;
    AnnounceTarget target = current->hasMainWindow() ? AnnounceTarget::mainWindow : AnnounceTarget::application;
    current->post({std::move(said), target, priority});
}

void use(Announcer* announcer) { current = announcer; }

Announcer* announcer() { return current; }

} // namespace tessary::ui::Announce
