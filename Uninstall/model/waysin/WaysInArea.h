#pragma once

#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "Uninstall/model/fields/Request.h"
#include "Uninstall/model/files/FilesArea.h"
#include "Uninstall/model/removal/MoveArea.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/wayin/WayIn.h"
#include "platform/text/URL.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace uninstall {

/// The ways in by URL or intent: each loads the app list first when it never was, acts on the main
/// queue and ends its request.
/// Writes `area`, `selection`, `findings`, `plan`, `message` and `focus`.
class WaysInArea {
public:
    WaysInArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields, FilesArea& files, MoveArea& moves);
    WaysInArea(const WaysInArea&) = delete;
    WaysInArea& operator=(const WaysInArea&) = delete;

    /// The area as its background jobs hold it, sharing the model's life.
    void adopt(std::weak_ptr<WaysInArea> self) { self_ = std::move(self); }

    // What the area asks of the app list, which lies above it.
    /// Whether a load of the list has published.
    std::function<bool()> loadedOnce;
    /// Loads the list and runs the function once the newest load has published.
    std::function<void(std::function<void()>)> load;
    /// Publishes a new list, running what follows a change of the ticked set.
    std::function<void(AppList)> publishList;
    /// The matcher of a new lookup over the environment's file system.
    std::function<Matcher()> makeMatcher;
    /// Takes dropped or opened app bundles as the list takes a drop.
    std::function<void(const std::vector<platform::URL>&)> take;

    Request open(const WayIn& wayIn, std::function<void()> done);
    /// Chooses the app of that name, or the first whose name holds it; with a blank name, shows the apps
    /// area with the keyboard asked for its find field.
    Request uninstallNamed(std::string name, std::function<void()> done);
    Request removeSureLeftoversNow(std::function<void()> done);
    void selectApp(ItemPath path);

private:
    /// Runs `then` at once after the first load, else once a load of its own has published, unless the
    /// request was cancelled meanwhile.
    void afterFirstLoad(const Request& request, std::function<void()> then);
    void openTrashed(const ItemPath& path, const Request& request);
    /// Every app of the last load still lies where it was found.
    bool listStillOnDisk() const;
    void waitForLeftovers(const Request& request);

    Places env_;
    std::shared_ptr<MainExecutor> main_;
    ModelFields& fields_;
    FilesArea& files_;
    MoveArea& moves_;
    std::weak_ptr<WaysInArea> self_;
};

} // namespace uninstall
