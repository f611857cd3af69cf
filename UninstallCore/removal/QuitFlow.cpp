/*
 * Tracks the dialogue about running apps: answers start the wait, and each update recomputes the
 * state from the names still open.
 */
#include "UninstallCore/removal/QuitFlow.h"

namespace uninstall {

QuitFlow::QuitFlow(std::vector<std::string> running)
    : state_(running.empty() ? State::quit() : State::running(std::move(running)))
{
}

void QuitFlow::answer(const Ask& ask)
{
    switch (ask.kind()) {
    case Ask::Case::skip:
        // The state stays as it is, so even skipping the last app needs an update to reach `quit`.
        skipped_.insert(ask.name());
        return;
    case Ask::Case::forceQuit:
        forced_ = true;
        state_ = State::waiting();
        return;
    case Ask::Case::quit:
        state_ = State::waiting();
        return;
    }
}

void QuitFlow::update(const std::vector<std::string>& stillRunning)
{
    std::vector<std::string> remaining;
    for (const auto& name : stillRunning)
        if (!skipped_.contains(name))
            remaining.push_back(name);
    state_ = remaining.empty() ? State::quit() : State::stillRunning(std::move(remaining));
}

} // namespace uninstall
