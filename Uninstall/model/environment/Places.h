#pragma once

#include "TessaryUI/MacCalls/MacCalls.h"
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/UseRecords.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/finder/LaunchStop.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/signatures/SignatureReading.h"
#include "UninstallCore/trash/Trash.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "platform/base/Bytes.h"
#include "platform/base/Error.h"
#include "platform/plist/Plist.h"
#include "platform/text/URL.h"
#include "platform/time/Date.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#ifndef UNINSTALL_TEST_ENVIRONMENTS
#define UNINSTALL_TEST_ENVIRONMENTS 0
#endif

namespace uninstall {

/// An open app that stands in the way of a move: by its bundle when its path is known, else by the
/// bundle identifiers it may run under.
struct Blocker {
    std::string name;
    std::optional<ItemPath> path;
    std::vector<std::string> ids;

    friend bool operator==(const Blocker&, const Blocker&) = default;
    std::size_t hash() const;
};

/// The Dock's preferences, read and written whole; the rules for an app's tiles are `DockTiles`.
struct DockAccess {
    /// Nothing when they cannot be read.
    std::function<std::optional<platform::PlistDictionary>()> read;
    /// True when they were written.
    std::function<bool(const platform::PlistDictionary&)> write;
};

/// The privileged helper's registration with the system, which the model only reads and undoes.
struct HelperAccess {
    enum class Status : std::uint8_t { off, needsApproval, on, unavailable };
    /// Never fails: what cannot be read is `unavailable`.
    std::function<Status()> status;
    /// Fails with the system's error.
    std::function<platform::Result<void>()> unregister;
};

/// Everything the model reaches outside itself, built once before the model and never changed: the
/// disk, the Mac's folders, the Trash back-ends, the clock, the app's own identifier, the running
/// apps, the Dock, the system calls and the update door. A value: the model and each background job
/// hold copies; the operations marked so are called from any thread.
struct Places {
    /// Whether this build may make the two test environments; the shipped program never does.
    static constexpr bool testsAllowed = UNINSTALL_TEST_ENVIRONMENTS != 0;
    /// How long the model waits after a move before it sweeps.
    static constexpr double defaultSweepDelay = 1.5;

    FileSystemRef fs;
    Roots roots;
    SignatureReadingRef signatures;
    /// Ordinary moves and put backs.
    TrashRef trash;
    std::function<platform::Date()> now;
    /// True in both test environments.
    bool isFixture = false;
    /// The bundle identifier that counts as the application itself.
    std::string selfID;
    /// For items that need administrator rights; none in the test environments.
    TrashRef rootTrash;
    std::optional<LaunchStop> launchStop;
    /// Any thread.
    std::function<bool(const Blocker&)> isOpen;
    /// Asks the app to quit, or forces it; any thread.
    std::function<void(const Blocker&, bool force)> close;
    /// When the app at a path was last opened; none at all when the environment cannot tell. Any thread.
    std::function<std::optional<platform::Date>(const ItemPath&)> lastOpened;
    /// Any thread.
    std::function<UseRecords(const std::vector<AppIdentity>&)> useRecords;
    /// The bundle paths of the running apps; main thread only.
    std::function<std::unordered_set<ItemPath>()> openApps;
    /// The bundle identifiers of those apps that have a process running from inside their bundle; any
    /// thread. None: no app runs.
    std::function<std::unordered_set<std::string>(const std::vector<AppIdentity>&)> runningIDs;
    /// The installer receipts of the live system; any thread. None: the receipts are read from the
    /// folder `roots.receipts`, as a fixture Mac keeps them.
    std::function<std::vector<Receipt>()> packages;
    /// Whether the system knows an application by this bundle identifier; any thread. None: it knows none.
    std::function<bool(const std::string&)> knownToSystem;
    /// Whether other apps' containers can be read; any thread. None: they can (the test environments).
    std::function<bool()> readsContainers;
    /// The processes whose program lies strictly inside a folder, by their ids; any thread. None: no
    /// process runs from anywhere.
    std::function<std::vector<int>(const ItemPath&)> processesInside;
    /// The bundle the running program lies in, in the live system; none for a bare program.
    std::optional<ItemPath> ownBundle;
    /// Switches the Trash watcher's login item on or off; main thread. None: there is no watcher.
    std::function<tessary::ui::LoginItem::Outcome(bool on)> watcherLogin;
    std::optional<DockAccess> dock;
    double sweepDelay = defaultSweepDelay;
    tessary::ui::MacCalls calls;
    UpdateDoorRef updateDoor;

    // Beyond the Mac's services the model reaches through the environment as well: the privileged
    // helper's registration, and the network fetch of the update checks (any thread).
    HelperAccess helper;
    std::function<std::optional<platform::Bytes>(const platform::URL&)> fetch;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::Blocker> {
    std::size_t operator()(const uninstall::Blocker& blocker) const noexcept { return blocker.hash(); }
};
