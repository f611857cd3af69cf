#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/roots/Roots.h"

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

/// The installed apps, indexed by lower-cased identifier, nested identifier, application group and
/// name, so that every finder can ask who owns an identifier. Built once per load of the app list and
/// never changed: a rescan builds a new value. Copies share the index and are cheap; a built index may
/// be read from any thread.
///
/// Texts are compared folded (`IDRules::folded`: lower-cased with the locale-independent mapping and
/// canonically composed), so an identifier read from a decomposed file name finds its app. Lookups are
/// single hash-table lookups of the folded text and give pointers into `apps()`, valid as long as some
/// copy of this index lives. `knows` and `claimant` fall back to walks over all apps.
class InstalledApps {
public:
    using Apps = std::vector<const AppIdentity*>;
    using Table = std::unordered_map<std::string, Apps>;
    /// Identifiers known outside the scanned apps, as the owner decides (the live system asks
    /// LaunchServices). Given the identifier as written.
    using KnownElsewhere = std::function<bool(const std::string& identifier)>;

    /// An empty index.
    InstalledApps();
    /// Indexes `apps` in the order given; `alsoKnown` identifiers count as known although no
    /// installed app has them. `knownElsewhere` starts out knowing nothing.
    explicit InstalledApps(std::vector<AppIdentity> apps, const std::set<std::string>& alsoKnown = {});

    /// Reads every app in the application folders of `roots` (`Roots::appFolders`, in order): apps
    /// directly in a folder and up to two sub-folders below it, in depth-first listing order. Links,
    /// files, hidden folders and the insides of app bundles are never entered; a folder reached twice
    /// gives its apps once; bundles the reader cannot read are left out. The bundles are read on several
    /// threads at once, as `BundleReader` allows.
    static InstalledApps scan(const Roots& roots, const FileSystem& fs, const BundleReader& reader,
                              const std::set<std::string>& alsoKnown = {});

    /// Every installed app, in the order given (scan order for a scan).
    const std::vector<AppIdentity>& apps() const { return index_->apps; }
    /// Folded.
    const std::unordered_set<std::string>& alsoKnown() const { return index_->alsoKnown; }

    /// Apps whose `bundleID`, an entry of `nestedIDs`, a group of `signature.groups` (every group the
    /// signature lists) or an entry of `names()` folds to the folded text, in `apps()` order; empty
    /// when there is none. Two copies of one app are two entries.
    const Apps& appsWithID(std::string_view identifier) const;
    const Apps& appsWithNestedID(std::string_view identifier) const;
    const Apps& appsInGroup(std::string_view group) const;
    const Apps& appsNamed(std::string_view name) const;

    /// The tables behind the lookups, keyed by folded text.
    const Table& byID() const { return index_->byID; }
    const Table& byNested() const { return index_->byNested; }
    const Table& byGroup() const { return index_->byGroup; }
    const Table& byName() const { return index_->byName; }

    /// Whether an app at another path (a second copy included) goes by one of the app's names.
    bool hasNamesake(const AppIdentity& app) const;

    /// Whether the identifier is also-known, an installed app's, declared inside one, an application
    /// group of one, or extends an installed app's or an also-known identifier by "." and more.
    /// `knownElsewhere` is not asked.
    bool knows(std::string_view identifier) const;

    /// The app other than `besides` and its copies that owns the identifier, in this order: an app
    /// with exactly that identifier; an app that declares it; when it is not the app's own identifier
    /// and `knownElsewhere` knows it, a placeholder identity at "/"; else the app with the longest
    /// identifier (in characters) that the identifier extends by "." and more, provided it is longer
    /// than the app's own. Nothing when none owns it.
    std::optional<AppIdentity> claimant(std::string_view identifier, const AppIdentity& besides) const;

    const KnownElsewhere& knownElsewhere() const { return knownElsewhere_; }
    void setKnownElsewhere(KnownElsewhere predicate) { knownElsewhere_ = std::move(predicate); }

    /// The identity that stands for an identifier known only outside the scanned apps.
    static AppIdentity placeholder(const std::string& identifier);

private:
    struct Index {
        std::vector<AppIdentity> apps;
        std::vector<std::string> lowerIDs;
        Table byID, byNested, byGroup, byName;
        std::unordered_set<std::string> alsoKnown;
    };

    std::shared_ptr<const Index> index_;
    KnownElsewhere knownElsewhere_;
};

/// Each member of the set lower-cased (locale-independent), in the set's own order.
std::vector<std::string> lowercasedAll(const std::set<std::string>& texts);

} // namespace uninstall
