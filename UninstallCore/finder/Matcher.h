#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/finder/IdentifierRule.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/match/Kind.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/match/Reason.h"
#include "UninstallCore/match/Rule.h"
#include "UninstallCore/match/Tier.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/receipts/ReceiptLists.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/safety/Safety.h"
#include "platform/time/Date.h"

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

    /// Everything on the Mac that belongs to the app: the bundle, then every place in a fixed order
    /// (both Library folders, the temporary and tool folders, receipts, known apps, the bundle's
    /// parts). `alsoRemoving` names, in any letter case, the apps removed in the same request.
    /// Reads through a listing cache of its own behind a cut-off: once `late` answers true every
    /// further question of the disk is answered with nothing, so the search ends at once and gives
    /// what it had admitted before. Never fails; may run on several threads at once. Each finder it
    /// runs has a header of its own, included where the search is defined (SearchOrder.cpp).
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
/// belongs to the one thread that runs its search; its file system is that search's own view. The
/// finders themselves are free functions over a builder, one header each in this folder; the builder
/// holds what they share: admission and the questions they ask of the app, the installed apps and
/// what was found so far.
class Matcher::Builder {
public:
    /// `alsoRemoving`: the bundle identifiers, in any letter case, of the apps removed with this one.
    Builder(Matcher matcher, AppIdentity app, const std::set<std::string>& alsoRemoving, FileSystemRef fs);

    const Matcher& matcher() const { return matcher_; }
    const AppIdentity& app() const { return app_; }
    /// The app's bundle identifier, folded.
    const std::string& ownID() const { return ownID_; }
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
    /// Proposes one item. A path holds one match: a certain proposal replaces a lesser match other than
    /// a maker's folder, anything else leaves the held match. A missing item is dropped; a certain or likely item
    /// (other than the bundle) under a linked folder or refused by the safety rules is recorded as refused, and becomes
    /// kept when another copy of the app is installed (but for documents). The match gets its size,
    /// whether moving it needs administrator rights and, when certain, the app that clashes with it.
    void add(const ItemPath& path, Kind kind, Tier tier, Rule rule, Reason reason,
             std::optional<std::string> label = std::nullopt, std::optional<std::string> receipt = std::nullopt);
    /// Records a path that a finder found and the safety rules refuse, without proposing it.
    void refuse(const ItemPath& path);
    /// Holds the match at its path whatever was held there, without the tests of `add`: for an item
    /// that only the system owns and that no other finder may claim.
    void replace(Match match);
    /// The matches in match order, the refused paths in path order (repeats kept), the unreadable
    /// folders in path order, once each.
    Findings finish() const;

    // What the finders ask.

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
    /// An installed app other than this one (and its copies) and those removed with it.
    bool staysInstalled(const AppIdentity& other) const;
    /// The identifier rule for this app.
    std::optional<IdentifierMatch> identifierRule(std::string_view found, bool byHost = false) const;
    /// The app name the name is (ignoring case, with or without its extension); nothing when another
    /// installed app shares one of the app's names.
    std::optional<std::string> namedLike(std::string_view name) const;
    /// The app's bundle identifier and nested identifiers, folded.
    std::unordered_set<std::string> identifierSet() const;
    /// The names and kinds of the folder's entries, in the order `fs().children` gives them, from the
    /// folder's listing alone: a finder that picks entries by name and kind looks at no entry it passes
    /// over, and `add` looks at each it proposes. Empty when the folder cannot be listed.
    std::shared_ptr<const std::vector<FolderEntry>> listing(const ItemPath& folder) const;
    /// An entry of a folder as its listing names it.
    struct Listed {
        ItemPath path;
        Node::Kind kind;
        bool isFolder() const { return kind == Node::Kind::folder; }
        bool isLink() const { return kind == Node::Kind::link; }
    };
    /// The same entries with their paths.
    std::vector<Listed> listed(const ItemPath& folder) const;
    /// The builder holds a match at exactly this path.
    bool isMatched(const ItemPath& path) const { return matches_.contains(path); }
    /// The paths of the certain matches so far.
    std::vector<ItemPath> certainPaths() const;
    /// The program, its "." and ".." parts resolved, lies inside the bundle, or is or lies inside one
    /// of the certain paths.
    bool runsFromApp(const ItemPath& program, const std::vector<ItemPath>& certain) const;
    /// The apps' display names (else names), once each, in text order: how a shared item names its sharers.
    static std::vector<std::string> sharerNames(const std::vector<const AppIdentity*>& apps);

    /// The clash walk lists folders down to this level below the matched folder.
    static constexpr int clashWalkDeepestLevel = 3;
    /// The clash walk takes no further folder once it has counted more entries than this.
    static constexpr int clashWalkMostEntries = 599;

private:
    Matcher matcher_;
    AppIdentity app_;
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
