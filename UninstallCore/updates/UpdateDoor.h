#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/trash/Trash.h"
#include "UninstallCore/updates/UpdateRoute.h"
#include "UninstallCore/updates/UpdateTimeout.h"
#include "platform/base/Bytes.h"
#include "platform/base/Error.h"
#include "platform/base/URLError.h"
#include "platform/files/FileBytes.h"
#include "platform/text/URL.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace uninstall {

/// Every effect an update install has on the system: the install flow asks these operations and
/// nothing else, so it runs as well over the live door of the system bindings as over a door of the
/// tests' own. Every operation may be called from several installs at once.
///
/// Operations that wait for the network or a tool take the install's `std::stop_token`: a stop
/// request ends the wait (a download with the cancellation error, a tool by ending it).
class UpdateDoor {
public:
    /// What an acting operation fails with: the platform's file errors (a move onto an existing
    /// item, a damaged archive), its URL-loading errors, or the door's own time-out.
    using Error = std::variant<platform::FileError, platform::URLError, UpdateTimeout>;

    struct BrewRun {
        std::int32_t status = 0;
        /// Standard output and standard error as they came, in one text.
        std::string output;
        friend bool operator==(const BrewRun&, const BrewRun&) = default;
    };

    /// The quit wait of both the live and the refusing door.
    static constexpr std::chrono::milliseconds standardQuitWait{20'000};

    virtual ~UpdateDoor() = default;

    /// Fetches the URL into the destination file, taking at most `limit` bytes and reporting the
    /// fraction done (0 to 1) from any thread; fails when the transfer fails or passes the limit.
    virtual platform::Result<void, Error> download(const platform::URL& url, const ItemPath& destination,
                                                   std::int64_t limit, std::function<void(double)> progress,
                                                   std::stop_token stop) const = 0;
    /// Free bytes on the volume that holds the path; nothing when it cannot be told.
    virtual std::optional<std::int64_t> freeSpace(const ItemPath& path) const = 0;
    /// A file's whole content, mapped where it lies rather than copied; nothing when it cannot be read.
    virtual std::optional<platform::FileBytes> bytes(const ItemPath& path) const = 0;
    /// Unpacks an archive of the kind into the folder and answers the app bundles it holds, sorted by
    /// path; `UpdateTimeout` when a tool ran out of time, another error when unpacking failed.
    virtual platform::Result<std::vector<ItemPath>, Error> unpack(const ItemPath& archive, UpdateRoute::Archive kind,
                                                                  const ItemPath& into, std::stop_token stop) const = 0;
    /// The bundle at the path as the bundle reader reads it; nothing when it is no app.
    virtual std::optional<AppIdentity> read(const ItemPath& bundle) const = 0;
    /// Whether the bundle is validly signed by that team.
    virtual bool meetsTeam(const ItemPath& bundle, const std::string& team) const = 0;
    /// Whether the system's assessment accepts the bundle for running.
    virtual bool gatekeeper(const ItemPath& bundle, std::stop_token stop) const = 0;
    /// Where replaced apps go.
    virtual Trash& trash() const = 0;
    /// Moves an item; fails when something is at the target or the move is refused.
    virtual platform::Result<void, Error> move(const ItemPath& from, const ItemPath& to) const = 0;
    /// Swaps two items in one step, so that a kill leaves each path holding one of them; fails when
    /// either is missing or the swap is refused.
    virtual platform::Result<void, Error> exchange(const ItemPath& first, const ItemPath& second) const = 0;
    /// A fresh folder for one install's work, on the volume of the given app.
    virtual platform::Result<ItemPath, Error> workFolder(const ItemPath& app) const = 0;
    /// Erases a work folder this door made, with everything in it, once its install has ended; links
    /// inside go as links, never followed. Fails when it is no work folder of the door's or some of
    /// it cannot go.
    virtual platform::Result<void, Error> removeWorkFolder(const ItemPath& folder) const = 0;
    /// The work folders beside the app that installs ended before they could remove them left,
    /// sorted by path; none when the app's folder cannot be read.
    virtual std::vector<ItemPath> leftoverWorkFolders(const ItemPath& app) const = 0;
    /// Whether the app runs now.
    virtual bool running(const AppIdentity& app) const = 0;
    /// Asks the running app to quit; does not wait.
    virtual void quit(const AppIdentity& app) const = 0;
    /// Opens the app at the path; does not wait.
    virtual void launch(const ItemPath& app) const = 0;
    /// Runs Homebrew with the arguments and a time limit in seconds; nothing when it could not start
    /// or ran out of time.
    virtual std::optional<BrewRun> brew(const std::vector<std::string>& arguments, double limit,
                                        std::stop_token stop) const = 0;
    /// Opens a URL (an app, the App Store, System Settings); true when it opened.
    virtual bool open(const platform::URL& url, std::stop_token stop) const = 0;
    /// How long the install flow waits for a quitting app.
    virtual std::chrono::milliseconds quitWait() const = 0;
};

using UpdateDoorRef = std::shared_ptr<UpdateDoor>;

} // namespace uninstall
