#pragma once

#include "TessaryUI/MacCalls/LoginItem.h"
#include "Uninstall/views/TrashWatchSetting/TrashWatchSection.h"
#include "platform/system/DetachedStart.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uninstall::app {

/// The Trash watcher the application carries, as the settings' switch turns it on and off: its login
/// item, an autostart entry that starts it at every login, and the watcher of this session. Turning the
/// switch on writes the entry and, since the desktop reads the entry only at the next login, starts the
/// watcher now too; a watcher that cannot start takes the entry back and says why. Only one watcher
/// runs per folder: a second ends at once. Turning the switch off removes the entry and ends the
/// watcher that runs, whoever started it (at login, or a copy of the application that has quit), as
/// the watcher's own "--stop" finds it by its lock. Main thread only.
class TrashWatcher {
public:
    /// Names `program` with its `arguments` for the login item `id` (`LoginItem::registerHelper`). An
    /// autostart folder made for the entry is noted as the application `noteFor`'s own, when given
    /// (`notingMadeFolders`), so that its removal of itself takes the folder too.
    TrashWatcher(tessary::ui::LoginItem items, std::string id, std::filesystem::path program,
                 std::vector<std::string> arguments, std::optional<std::string> noteFor = std::nullopt);

    /// The section's calls over this watcher, Full Disk Access answered by `granted`.
    views::TrashWatchSection::Calls calls(std::function<bool()> granted);

    /// Whether the watcher this switch started last still runs.
    bool running() const { return run_ && run_->running(); }

    /// What the switch does: on writes the entry and starts the watcher; off takes the entry away and
    /// ends the watcher of the folder, whoever started it.
    tessary::ui::LoginItem::Outcome set(bool on);

private:
    // Ends the watcher of the folder, whoever started it; false when it would not end.
    bool stop() const;

    tessary::ui::LoginItem items_;
    std::string id_;
    std::filesystem::path program_;
    std::vector<std::string> arguments_;
    std::optional<std::string> noteFor_;
    std::shared_ptr<platform::process::DetachedRun> run_;
};

} // namespace uninstall::app
