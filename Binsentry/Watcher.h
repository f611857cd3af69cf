#pragma once

#include "Binsentry/RescanPace.h"
#include "TessaryKit/notices/Notifier.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/trashwatch/TrashWatch.h"
#include "platform/text/URL.h"
#include "platform/time/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace binsentry {

/// What the watcher asks of the world; tests hand it a clock they move by hand and a folder of their own.
struct WatcherCalls {
    std::function<platform::Date()> now;
    /// The names of a folder's entries; nothing when it cannot be listed.
    std::function<std::optional<std::vector<std::string>>(const std::string& folder)> list;
    /// Used only without a report file.
    std::shared_ptr<tessary::Notifier> notifier;
    /// Hands a URL to the desktop's opener.
    std::function<void(const platform::URL& url)> open;
};

/// The Trash watcher: follows the top level of one folder by name, and offers each app that arrives and
/// stays `TrashWatch::delay` seconds once, as a notification whose click shows the app's leftovers in
/// Uninstall, or as a line in a report file. Everything runs on the main thread.
class Watcher {
public:
    /// Knows the folder's present entries, which are never offered unless they leave and come back; a
    /// folder that cannot be listed counts as empty.
    Watcher(uninstall::ItemPath folder, std::optional<std::string> report, WatcherCalls calls);

    /// Lists the folder again and feeds what arrived, then what left, to the decisions, each at the
    /// present time. A folder that cannot be listed counts as empty.
    void rescan();
    /// Offers the apps whose wait is over, in path order. Called once a second.
    void tick();
    /// Posts the app's notice, or appends its line to the report file. A line that cannot be written is
    /// dropped; the file is never replaced, and never written through a link.
    void offer(const uninstall::ItemPath& path);
    /// A click on a notice: opens its "url" when that is a text of a URL that Uninstall reads as a way
    /// in; anything else opens nothing.
    void open(const std::string& userInfo) const;

    /// The notice of an app; nothing for a path whose text is not UTF-8, which no notice can show.
    static std::optional<tessary::Notice> notice(const uninstall::ItemPath& path);

    const uninstall::TrashWatch& decide() const { return decide_; }
    /// The names of the folder's entries at the last look, sorted.
    const std::vector<std::string_view>& known() const { return sorted_; }
    const uninstall::ItemPath& folder() const { return folder_; }

private:
    // Lists the folder into `names` and their views, sorted: two sorted lists compare in one pass,
    // with no tree to build, and sorting views moves no text.
    void list(std::vector<std::string>& names, std::vector<std::string_view>& sorted) const;

    uninstall::TrashWatch decide_;
    uninstall::ItemPath folder_;
    std::optional<std::string> report_;
    WatcherCalls calls_;
    // The views point into the texts of `names_`, which a move of the list leaves where they are.
    std::vector<std::string> names_;
    std::vector<std::string_view> sorted_;
};

} // namespace binsentry
