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
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace uninstall {

/// Every effect an update install has on the system, as a record of operations: the install flow
/// calls these and nothing else, so it runs as well over the live door of the system bindings as over
/// a door of the tests' own. A plain value: each field may be replaced, the record is copied into
/// each install, and every operation may be called from several installs at once.
///
/// Operations that wait for the network or a tool take the install's `std::stop_token`: a stop
/// request ends the wait (a download with the cancellation error, a tool by ending it).
struct UpdateDoor {
    /// What an acting operation fails with: the platform's file errors (a move onto an existing
    /// item, a damaged archive), its URL-loading errors, or the door's own time-out.
    using Error = std::variant<platform::FileError, platform::URLError, UpdateTimeout>;

    struct BrewRun {
        std::int32_t status = 0;
        /// Standard output and standard error as they came, in one text.
        std::string output;
        friend bool operator==(const BrewRun&, const BrewRun&) = default;
    };

    /// Fetches the URL into the destination file, taking at most `limit` bytes and reporting the
    /// fraction done (0 to 1) from any thread; fails when the transfer fails or passes the limit.
    using Download = std::function<platform::Result<void, Error>(const platform::URL& url, const ItemPath& destination,
                                                                 std::int64_t limit, std::function<void(double)> progress,
                                                                 std::stop_token stop)>;
    /// Free bytes on the volume that holds the path; nothing when it cannot be told.
    using FreeSpace = std::function<std::optional<std::int64_t>(const ItemPath& path)>;
    /// A file's whole content, mapped where it lies rather than copied; nothing when it cannot be read.
    using Contents = std::function<std::optional<platform::FileBytes>(const ItemPath& path)>;
    /// Unpacks an archive of the kind into the folder and answers the app bundles it holds, sorted by
    /// path; `UpdateTimeout` when a tool ran out of time, another error when unpacking failed.
    using Unpack = std::function<platform::Result<std::vector<ItemPath>, Error>(
        const ItemPath& archive, UpdateRoute::Archive kind, const ItemPath& into, std::stop_token stop)>;
    /// The bundle at the path as the bundle reader reads it; nothing when it is no app.
    using Read = std::function<std::optional<AppIdentity>(const ItemPath& bundle)>;
    /// Whether the bundle is validly signed by that team.
    using MeetsTeam = std::function<bool(const ItemPath& bundle, const std::string& team)>;
    /// Whether the system's assessment accepts the bundle for running.
    using Gatekeeper = std::function<bool(const ItemPath& bundle, std::stop_token stop)>;
    /// Moves an item; fails when something is at the target or the move is refused.
    using Move = std::function<platform::Result<void, Error>(const ItemPath& from, const ItemPath& to)>;
    /// Swaps two items in one step, so that a kill leaves each path holding one of them; fails when
    /// either is missing or the swap is refused.
    using Exchange = std::function<platform::Result<void, Error>(const ItemPath& first, const ItemPath& second)>;
    /// A fresh folder for one install's work, on the volume of the given app.
    using WorkFolder = std::function<platform::Result<ItemPath, Error>(const ItemPath& app)>;
    /// Whether the app runs now.
    using Running = std::function<bool(const AppIdentity& app)>;
    /// Asks the running app to quit; does not wait.
    using Quit = std::function<void(const AppIdentity& app)>;
    /// Opens the app at the path; does not wait.
    using Launch = std::function<void(const ItemPath& app)>;
    /// Runs Homebrew with the arguments and a time limit in seconds; nothing when it could not start
    /// or ran out of time.
    using Brew = std::function<std::optional<BrewRun>(const std::vector<std::string>& arguments, double limit,
                                                      std::stop_token stop)>;
    /// Opens a URL (an app, the App Store, System Settings); true when it opened.
    using Open = std::function<bool(const platform::URL& url, std::stop_token stop)>;

    Download download;
    FreeSpace freeSpace;
    Contents bytes;
    Unpack unpack;
    Read read;
    MeetsTeam meetsTeam;
    Gatekeeper gatekeeper;
    TrashRef trash;
    Move move;
    Exchange exchange;
    WorkFolder workFolder;
    Running running;
    Quit quit;
    Launch launch;
    Brew brew;
    Open open;
    /// How long the install flow waits for a quitting app.
    std::chrono::milliseconds quitWait;

    /// Every field given, in order.
    UpdateDoor(Download download, FreeSpace freeSpace, Contents bytes, Unpack unpack, Read read, MeetsTeam meetsTeam,
               Gatekeeper gatekeeper, TrashRef trash, Move move, Exchange exchange, WorkFolder workFolder, Running running, Quit quit,
               Launch launch, Brew brew, Open open, std::chrono::milliseconds quitWait);

    /// The door that refuses everything but the Trash, for when no live door is given: download,
    /// move, exchange and work folder fail with the "feature unsupported" file error; free space, bytes, read
    /// and brew answer nothing; unpack answers no apps; every check and open answers false; quit and
    /// launch do nothing; the quit wait is 20 seconds.
    explicit UpdateDoor(TrashRef trash);

    /// The quit wait of both the live and the refusing door.
    static constexpr std::chrono::milliseconds standardQuitWait{20'000};
};

} // namespace uninstall
