#include "Uninstall/app/TrashWatcher.h"

namespace uninstall::app {

TrashWatcher::TrashWatcher(tessary::ui::LoginItem items, std::string id, std::filesystem::path program,
                           std::vector<std::string> arguments)
    : items_(std::move(items)), id_(std::move(id)), program_(std::move(program)), arguments_(std::move(arguments))
{
    tessary::ui::LoginItem::registerHelper(id_, program_, arguments_);
}

views::TrashWatchSection::Calls TrashWatcher::calls(std::function<bool()> granted)
{
    return {
        .isOn = [this](std::string_view id) { return items_.isOn(id); },
        .set = [this](std::string_view id, bool on) { return id == id_ ? set(on) : items_.set(id, on); },
        .granted = std::move(granted),
    };
}

tessary::ui::LoginItem::Outcome TrashWatcher::set(bool on)
{
    auto outcome = items_.set(id_, on);
    if (!outcome.ok())
        return outcome;
    if (!on) {
        if (run_)
            run_->end();
        run_.reset();
        return outcome;
    }
    // An entry the user turned off in the desktop's settings stays off, and starts nothing now either.
    if (!running() && items_.isOn(id_))
        if (auto started = platform::process::DetachedRun::start(program_.string(), arguments_))
            run_ = std::move(started.value());
    return outcome;
}

} // namespace uninstall::app
