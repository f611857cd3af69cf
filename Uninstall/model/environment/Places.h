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
#include <memory>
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
/// apps, the Dock, the system calls and the update door. A value cheap to copy: the model and each
/// background job hold copies of one shared set of parts; the operations marked so are called from
/// any thread. Every call answers: what an environment leaves out takes the answer documented for it.
class Places {
public:
    /// Whether this build may make the two test environments (the option UNINSTALL_TEST_ENVIRONMENTS).
    static constexpr bool testsAllowed = UNINSTALL_TEST_ENVIRONMENTS != 0;
    /// How long the model waits after a move before it sweeps.
    static constexpr double defaultSweepDelay = 1.5;

    /// What an environment is made of; a call left empty takes the answer its line gives.
    struct Parts {
        FileSystemRef fs;
        Roots roots;
        SignatureReadingRef signatures;
        /// Ordinary moves and put backs.
        TrashRef trash;
        /// Empty: the system clock.
        std::function<platform::Date()> now;
        /// A Mac that a test laid: nothing the model does reaches beyond the process and that Mac (no
        /// notices, no login item or helper switched off). True only in the fixture environment and the
        /// tests' own.
        bool isFixture = false;
        /// The folder that the Mac lies in when it is one laid out as a Mac ("--roots", a fixture's
        /// tree): nothing outside it is the Mac's. None for the live system, which is the Mac itself.
        std::optional<ItemPath> macFolder;
        /// Whether the model hears of apps launched and ended: always on the live system, and in a test
        /// environment whose apps run from its own folder.
        bool watchesApps = false;
        /// The bundle identifier that counts as the application itself.
        std::string selfID;
        /// For items that need administrator rights; none in the test environments.
        TrashRef rootTrash;
        std::optional<LaunchStop> launchStop;
        /// Empty: no app is open.
        std::function<bool(const Blocker&)> isOpen;
        /// Asks the app to quit, or forces it. Empty: nothing is asked.
        std::function<void(const Blocker&, bool force)> close;
        /// When the app at a path was last opened. Empty: the environment cannot tell.
        std::function<std::optional<platform::Date>(const ItemPath&)> lastOpened;
        /// Empty: no records.
        std::function<UseRecords(const std::vector<AppIdentity>&)> useRecords;
        /// The bundle paths of the running apps. Empty: none runs.
        std::function<std::unordered_set<ItemPath>()> openApps;
        /// The bundle identifiers of those apps that have a process running from inside their bundle.
        /// Empty: no app runs.
        std::function<std::unordered_set<std::string>(const std::vector<AppIdentity>&)> runningIDs;
        /// The installer receipts of the live system. Empty: the receipts are read from the folder
        /// `roots.receipts`, as a fixture Mac keeps them.
        std::function<std::vector<Receipt>()> packages;
        /// Whether the system knows an application by this bundle identifier. Empty: it knows none.
        std::function<bool(const std::string&)> knownToSystem;
        /// Whether other apps' containers can be read. Empty: they can (the test environments).
        std::function<bool()> readsContainers;
        /// The processes whose program lies strictly inside a folder, by their ids. Empty: no process
        /// runs from anywhere.
        std::function<std::vector<int>(const ItemPath&)> processesInside;
        /// The bundle the running program lies in, in the live system; none for a bare program.
        std::optional<ItemPath> ownBundle;
        /// Switches the Trash watcher's login item on or off. Empty: there is no watcher, and
        /// switching it succeeds.
        std::function<tessary::ui::LoginItem::Outcome(bool on)> watcherLogin;
        /// Whether the Trash watcher's login item is on. Empty: there is no watcher, and it is off.
        std::function<bool()> watcherIsOn;
        /// Takes away what the program put in the desktop's folders for itself (its desktop entry, the
        /// default handler of its scheme, the file managers' items). Empty: it put nothing there, and
        /// taking it away succeeds.
        std::function<platform::Result<void>()> removeDesktopFiles;
        /// Writes again what `removeDesktopFiles` took away, as the program's start writes it. Empty:
        /// nothing is written.
        std::function<void()> writeDesktopFiles;
        /// Without both of its calls there is no Dock.
        std::optional<DockAccess> dock;
        double sweepDelay = defaultSweepDelay;
        /// Whether the model reads its journal on a background job, publishing it once read, so that a
        /// long history never holds up the window; otherwise it is read before the model is made.
        bool readsJournalLater = false;
        tessary::ui::MacCalls calls;
        /// Empty: a door that refuses all but the Trash, and nothing is installed.
        UpdateDoorRef updateDoor;
        /// Empty calls: the helper is off, and unregistering it succeeds.
        HelperAccess helper;
        /// The network fetch of the update checks. Empty: nothing is fetched.
        std::function<std::optional<platform::Bytes>(const platform::URL&)> fetch;
    };

    /// Places of nothing, every call with its documented answer.
    Places();
    /// Fills every empty call of `parts` with its documented answer.
    Places(Parts parts);

    const FileSystemRef& fs() const { return parts_->fs; }
    const Roots& roots() const { return parts_->roots; }
    const SignatureReadingRef& signatures() const { return parts_->signatures; }
    const TrashRef& trash() const { return parts_->trash; }
    platform::Date now() const { return parts_->now(); }
    bool isFixture() const { return parts_->isFixture; }
    /// Whether the Mac is a folder laid out as one rather than this system: its Trash is the one the
    /// watcher watches and the application's own bundle is among its apps. Every fixture is.
    bool isMacInFolder() const { return parts_->macFolder.has_value() || parts_->isFixture; }
    /// The folder of a Mac in a folder where it is known; none for the live system.
    const std::optional<ItemPath>& macFolder() const { return parts_->macFolder; }
    bool watchesApps() const { return !parts_->isFixture || parts_->watchesApps; }
    const std::string& selfID() const { return parts_->selfID; }
    /// Items that need administrator rights have a Trash to go to.
    bool hasRootTrash() const { return parts_->rootTrash != nullptr; }
    /// Null when there is none (`hasRootTrash`).
    const TrashRef& rootTrash() const { return parts_->rootTrash; }
    /// None where launchd is out of reach.
    const std::optional<LaunchStop>& launchStop() const { return parts_->launchStop; }
    /// Any thread.
    bool isOpen(const Blocker& blocker) const { return parts_->isOpen(blocker); }
    /// Any thread.
    void close(const Blocker& blocker, bool force) const { parts_->close(blocker, force); }
    /// Any thread.
    std::optional<platform::Date> lastOpened(const ItemPath& path) const { return parts_->lastOpened(path); }
    /// Any thread.
    UseRecords useRecords(const std::vector<AppIdentity>& apps) const { return parts_->useRecords(apps); }
    /// Main thread only.
    std::unordered_set<ItemPath> openApps() const { return parts_->openApps(); }
    /// Any thread.
    std::unordered_set<std::string> runningIDs(const std::vector<AppIdentity>& apps) const
    {
        return parts_->runningIDs(apps);
    }
    /// Any thread.
    std::vector<Receipt> packages() const { return parts_->packages(); }
    /// Any thread.
    bool knownToSystem(const std::string& id) const { return parts_->knownToSystem(id); }
    /// Any thread.
    bool readsContainers() const { return parts_->readsContainers(); }
    /// Any thread.
    std::vector<int> processesInside(const ItemPath& folder) const { return parts_->processesInside(folder); }
    const std::optional<ItemPath>& ownBundle() const { return parts_->ownBundle; }
    /// Main thread.
    tessary::ui::LoginItem::Outcome watcherLogin(bool on) const { return parts_->watcherLogin(on); }
    /// Main thread.
    platform::Result<void> removeDesktopFiles() const { return parts_->removeDesktopFiles(); }
    /// Main thread.
    bool watcherIsOn() const { return parts_->watcherIsOn(); }
    /// Main thread.
    void writeDesktopFiles() const { parts_->writeDesktopFiles(); }
    /// None when the Dock's preferences are out of reach; both calls are there otherwise.
    const std::optional<DockAccess>& dock() const { return parts_->dock; }
    double sweepDelay() const { return parts_->sweepDelay; }
    bool readsJournalLater() const { return parts_->readsJournalLater; }
    const tessary::ui::MacCalls& calls() const { return parts_->calls; }
    /// Never null: the environment's, else one that refuses all but the Trash.
    const UpdateDoorRef& updateDoor() const { return parts_->updateDoor; }
    /// Whether the update door is the environment's own, one that can tell which apps run.
    bool hasUpdateDoor() const { return ownDoor_; }
    /// Never fails: what cannot be read is `unavailable`.
    HelperAccess::Status helperStatus() const { return parts_->helper.status(); }
    /// Fails with the system's error.
    platform::Result<void> unregisterHelper() const { return parts_->helper.unregister(); }
    /// Any thread.
    std::optional<platform::Bytes> fetch(const platform::URL& url) const { return parts_->fetch(url); }

private:
    std::shared_ptr<const Parts> parts_;
    bool ownDoor_ = false;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::Blocker> {
    std::size_t operator()(const uninstall::Blocker& blocker) const noexcept { return blocker.hash(); }
};
