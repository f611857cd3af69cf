#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/finder/Findings.h"
#include "UninstallCore/finder/IdentifierRule.h"
#include "UninstallCore/finder/Kind.h"
#include "UninstallCore/finder/Match.h"
#include "UninstallCore/finder/Reason.h"
#include "UninstallCore/finder/Rule.h"
#include "UninstallCore/finder/Tier.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/receipts/ReceiptLists.h"
#include "UninstallCore/removal/Safety.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/plist/Plist.h"
#include "platform/time/Date.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// What every search for an app's items needs and what does not change from app to app: the file
/// system, the Mac's folders, the installed apps, the time, the user, the installer receipts, the
/// known-apps list, and the removal safety rules made from the folders. Made once per loaded app list
/// and only read while searches run, so any number of searches may use one matcher at once; copies are
/// cheap and share the receipt lists, the known apps and the safety rules.
class Matcher {
public:
    class Builder;

    /// One place of the Library table, below a Library folder.
    struct LibraryRow {
        /// The place's path below the Library folder.
        std::string_view name;
        Kind kind;
        /// A trailing host identifier is stripped from names.
        bool byHost = false;
        /// Folders named like the app count here.
        bool byName = false;
        /// Searched in the user's Library only.
        bool homeOnly = false;
        /// Only files whose name ends with ".plist" count.
        bool plistOnly = false;
    };

    Matcher(FileSystemRef fs, Roots roots, InstalledApps installed, platform::Date now, std::uint32_t uid,
            std::vector<Receipt> receipts, KnownApps knownApps, bool readsContainers);

    const FileSystemRef& fs() const { return fs_; }
    const Roots& roots() const { return roots_; }
    const InstalledApps& installed() const { return installed_; }
    platform::Date now() const { return now_; }
    std::uint32_t uid() const { return uid_; }
    const std::vector<Receipt>& receipts() const { return receiptLists_->receipts(); }
    /// Replaces the receipts; their lists are built again when first asked for.
    void setReceipts(std::vector<Receipt> receipts);
    /// The receipts' listed paths, built on first use and shared with every copy.
    const ReceiptLists& receiptLists() const { return *receiptLists_; }
    /// Builds the receipt lists now, so that the first search does not wait for them.
    void warmReceipts() const;
    const KnownApps& knownApps() const { return *knownApps_; }
    void setKnownApps(KnownApps knownApps);
    bool readsContainers() const { return readsContainers_; }
    void setReadsContainers(bool reads) { readsContainers_ = reads; }
    const Safety& safety() const { return *safety_; }

    /// A copy that reads another file system at another time; everything else is shared.
    Matcher with(FileSystemRef fs, platform::Date now) const;

    /// The places searched by name in each Library folder, in search order.
    static const std::array<LibraryRow, 17>& libraryTable();

    /// Everything on the Mac that belongs to the app: the bundle, then every place in a fixed order
    /// (both Library folders, the temporary and tool folders, receipts, known apps, the bundle's
    /// parts). `alsoRemoving` names, in any letter case, the apps removed in the same request.
    /// Reads through a listing cache of its own behind a cut-off: once `late` answers true every
    /// further question of the disk is answered with nothing, so the search ends at once and gives
    /// what it had admitted before. Never fails; may run on several threads at once.
    Findings search(const AppIdentity& app, const std::set<std::string>& alsoRemoving = {},
                    std::function<bool()> late = nullptr) const;

private:
    FileSystemRef fs_;
    Roots roots_;
    InstalledApps installed_;
    platform::Date now_;
    std::uint32_t uid_;
    std::shared_ptr<const ReceiptLists> receiptLists_;
    std::shared_ptr<const KnownApps> knownApps_;
    bool readsContainers_;
    std::shared_ptr<const Safety> safety_;
};

/// The state of one search for one app: every finder proposes items through `add`, which alone admits,
/// replaces, refuses or downgrades them, and `finish` turns what was found into `Findings`. A builder
/// belongs to the one thread that runs its search; its file system is that search's own view.
class Matcher::Builder {
public:
    /// `alsoRemoving`: the bundle identifiers, in any letter case, of the apps removed with this one.
    Builder(Matcher matcher, AppIdentity app, const std::set<std::string>& alsoRemoving, FileSystemRef fs);

    const Matcher& matcher() const { return matcher_; }
    const AppIdentity& app() const { return app_; }
    /// Lower-cased.
    const std::unordered_set<std::string>& alsoRemoving() const { return alsoRemoving_; }
    const FileSystem& fs() const { return *fs_; }
    const std::unordered_map<ItemPath, Match>& matches() const { return matches_; }
    const std::vector<ItemPath>& refused() const { return refused_; }
    const std::vector<ItemPath>& unreadable() const { return unreadable_; }

    // Admission.

    /// Whether the folder may be listed: it exists, is a folder and can be listed. A folder that
    /// cannot be listed is recorded as unreadable; a missing path or one that is no folder is not.
    bool check(const ItemPath& folder);
    /// Proposes one item. A path holds one match: a certain proposal replaces a lesser match, anything
    /// else leaves the held match. A missing item is dropped; a certain or likely item (other than the
    /// bundle) under a linked folder or refused by the safety rules is recorded as refused, and becomes
    /// kept when another copy of the app is installed (but for documents). The match gets its size,
    /// whether moving it needs administrator rights and, when certain, the app that clashes with it.
    void add(const ItemPath& path, Kind kind, Tier tier, Rule rule, Reason reason,
             std::optional<std::string> label = std::nullopt, std::optional<std::string> receipt = std::nullopt);
    /// The matches in match order, the refused paths in path order (repeats kept), the unreadable
    /// folders in path order, once each.
    Findings finish() const;

    /// Another installed copy of the app: the first app with its identifier at another path.
    const AppIdentity* anotherCopy() const { return anotherCopy_; }
    /// Moving the item needs administrator rights: another user owns it, or its folder is another
    /// user's and not writable by everyone.
    bool needsRoot(const Node& node) const;
    /// The name of another installed app that claims the match: by the match's own name, or, for a
    /// folder other than a container, by a name inside it that another app not signed by Apple owns.
    std::optional<std::string> clash(const Match& match) const;
    /// An installed app other than this one and those removed with it that has the name as its
    /// identifier or declares it inside.
    const AppIdentity* otherOwner(std::string_view name) const;

    /// The clash walk lists folders down to this level below the matched folder.
    static constexpr int clashWalkDeepestLevel = 3;
    /// The clash walk takes no further folder once it has counted more entries than this.
    static constexpr int clashWalkMostEntries = 599;

    // The Library search.

    /// The Library table's places below a Library folder (only the user's takes the home-only places).
    void libraryTableStep(const ItemPath& root, bool userLibrary);
    /// Items named by identifier in the temporary folders.
    void temporaryFolderStep();
    /// A web app's data: entries named exactly by its identifier in the user's Library places and in the
    /// web-app containers of Safari.
    void safariWebApp();
    /// The entries of a folder named after a maker that belong to the app, and the maker folder itself
    /// as kept when it holds more; whether something matched.
    bool makerFolders(const ItemPath& folder, Kind kind);
    /// The app name the name is (ignoring case, with or without its extension); nothing when another
    /// installed app shares one of the app's names.
    std::optional<std::string> namedLike(std::string_view name) const;
    /// The app's application-group containers below the root.
    void groupContainers(const ItemPath& root);
    /// Crash reports in the folder and its "Retired" folder whose first line names the app.
    void crashReports(const ItemPath& folder);
    /// Links in the command-line tool folders that point into the app bundle.
    void binaryLinks();

    /// The identifier rule for this app.
    std::optional<IdentifierMatch> identifierRule(std::string_view found, bool byHost = false) const;

    // The background finders.

    /// The launchd jobs in root/folder that belong to the app: by label, by a program inside the app or
    /// inside one of its certain matches so far, or by naming the app among their bundles; kept when
    /// they name another installed app too.
    void launchJobs(const ItemPath& root, std::string_view folder, Kind kind);
    /// The privileged helper tools in root/PrivilegedHelperTools: by name, or run by a launch daemon of
    /// the app matched so far.
    void privilegedTools(const ItemPath& root);
    /// A launchd job's program: "Program", else the first of "ProgramArguments".
    static std::optional<std::string> jobProgram(const platform::PlistDictionary& job);
    /// The kernel extensions in root/Extensions whose identifier belongs to the app.
    void kernelExtensions(const ItemPath& root);
    /// Login items, Safari extensions and system extensions inside the bundle, for information.
    void insideBundle();
    /// "CFBundleIdentifier" of the bundle's Contents/Info.plist, when it is text.
    static std::optional<std::string> bundleIdentifier(const FileSystem& fs, const ItemPath& bundle);

    // The other places.

    /// Entries of root/Group Containers and root/Application Scripts named after the app's signing
    /// team, kept while other installed apps of the team stay; then the scripts folders of the app's
    /// certain group containers.
    void teamFolders(const ItemPath& root);
    /// Containers named by a UUID whose metadata names the app or one of its parts; at most
    /// `mostContainerReads` metadata files per search, only when the matcher reads containers.
    void uuidContainers(const ItemPath& root);
    /// Files "<executable>_<UUID>.plist" in root/Application Support/CrashReporter, unless another
    /// installed app has the same executable name.
    void crashReporterFiles(const ItemPath& root);
    /// Browsers' native-messaging host manifests whose program lies in the bundle or in a certain match.
    void nativeHosts(const ItemPath& root);
    /// Plug-in bundles in the Library's plug-in folders whose identifier belongs to the app.
    void plugInBundles(const ItemPath& root);
    /// Raises named-like support, cache and log folders to certain where their contents or name make
    /// the tie sure: browser-engine storage, a name of the app's identifiers inside, a distinct name.
    void promoteNamedLike();
    /// Some entry of the folder, or of a folder directly in it, is named after one of the identifiers
    /// (lower-cased), with or without its extension or a leftover suffix.
    bool mentionsID(const ItemPath& folder, const std::unordered_set<std::string>& identifiers) const;

    /// The metadata files of UUID-named containers read in one search, at most.
    static constexpr int mostContainerReads = 400;

    // Receipts and known apps.

    /// What the app's installer receipts list outside the bundle, and their records.
    void receiptFiles();
    /// The places the known-apps list names for the app that exist.
    void knownAppPaths();

private:
    /// An installed app other than this one (and its copies) and those removed with it.
    bool staysInstalled(const AppIdentity& other) const;
    /// The app's bundle identifier and nested identifiers, folded.
    std::unordered_set<std::string> identifierSet() const;
    /// The builder holds a match at exactly this path.
    bool isMatched(const ItemPath& path) const { return matches_.contains(path); }
    /// The paths of the certain matches so far.
    std::vector<ItemPath> certainPaths() const;
    /// The program, its "." and ".." parts resolved, lies inside the bundle, or is or lies inside one
    /// of the certain paths.
    bool runsFromApp(const ItemPath& program, const std::vector<ItemPath>& certain) const;
    /// The apps' display names (else names), once each, in text order: how a shared item names its sharers.
    static std::vector<std::string> sharerNames(const std::vector<const AppIdentity*>& apps);

    Matcher matcher_;
    AppIdentity app_;
    /// The app's bundle identifier, folded.
    std::string ownID_;
    std::unordered_set<std::string> alsoRemoving_;
    FileSystemRef fs_;
    std::unordered_map<ItemPath, Match> matches_;
    std::vector<ItemPath> refused_;
    std::vector<ItemPath> unreadable_;

    const AppIdentity* anotherCopy_ = nullptr;
    /// The app's names of three or more characters, each with its folded form.
    std::vector<std::pair<std::string, std::string>> longNames_;
    bool hasNamesake_ = false;
};

} // namespace uninstall
