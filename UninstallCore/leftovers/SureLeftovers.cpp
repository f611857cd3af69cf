/*
 * Splits leftover matches into those backed by proof that their app is gone and those that stay
 * doubtful. The constructor takes in the removed apps, the bundles in the Trash and the vendors
 * and teams still installed, so these reflect the moment of construction. `find` then puts each
 * match through `isSure`, which asks `evidence` for a removed app and applies a chain of tests
 * that must all pass. A `Cache` made for one pass carries evidence and the container listing from
 * match to match; container metadata and item dates are read from disk when asked for.
 */
#include "UninstallCore/leftovers/SureLeftovers.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "UninstallCore/safety/Safety.h"
#include "platform/text/Collation.h"
#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <map>

namespace uninstall {

namespace {

namespace unicode = platform::unicode;
namespace plist = platform::plist;

// Components that come with the system, besides anything naming "com.apple".
constexpr std::string_view systemComponentPrefixes[] = {
    "group.com.apple.", "org.cups.", "org.openbsd.", "org.ntp.", "org.postfix.", "org.isc.", "com.openssh.",
};

// A run that moved no bundle does not show that the app itself went away.
bool movedABundle(const JournalRun& run)
{
    return std::any_of(run.entries.begin(), run.entries.end(),
                       [](const JournalEntry& entry) { return entry.kind == Kind::bundle; });
}

// Points into the match, so it lives no longer than the match does; null when the reason is of
// another type.
const std::string* leftoverID(const Match& match)
{
    const auto* leftover = match.reason.as<Reason::Leftover>();
    return leftover ? &leftover->id : nullptr;
}

} // namespace

// Kinds left out, such as support files, group containers and launch agents, are never sure,
// however strong the evidence.
const std::unordered_set<Kind>& SureLeftovers::sureKinds()
{
    static const std::unordered_set<Kind> kinds{Kind::preferences, Kind::caches,  Kind::savedState,
                                                Kind::container,   Kind::webData, Kind::logs};
    return kinds;
}

// An app put back is no longer gone, so such runs are skipped. The same identifier may appear more
// than once in the result; the constructor settles that.
std::vector<RemovedApp> SureLeftovers::removedFromJournal(const std::vector<JournalRun>& runs)
{
    std::vector<RemovedApp> result;
    for (const auto& run : runs) {
        if (run.putBack || run.purpose != Purpose::uninstall || !movedABundle(run))
            continue;
        // Older runs may carry shorter name and team lists.
        for (std::size_t i = 0; i < run.appIDs.size(); ++i) {
            // With two identifiers but one name, the second app takes its identifier as its name
            // and, if the team list is as short, has no team.
            RemovedApp app{.id = run.appIDs[i], .name = i < run.appNames.size() ? run.appNames[i] : run.appIDs[i]};
            if (run.appTeams && i < run.appTeams->size())
                app.team = (*run.appTeams)[i];
            result.push_back(std::move(app));
        }
    }
    return result;
}

// `safety_` and `containers_` are built from `roots_`, since the parameter has been moved from by
// then, so `roots_` must stay declared before them in the class. `signatures` may be null; apps in
// the Trash then have no team.
SureLeftovers::SureLeftovers(FileSystemRef fs, Roots roots, InstalledApps installed, platform::Date now,
                             const std::vector<RemovedApp>& removed, std::vector<Receipt> receipts,
                             const SignatureReading* signatures, std::uint32_t uid)
    : fs_(std::move(fs)),
      roots_(std::move(roots)),
      installed_(std::move(installed)),
      now_(now),
      receipts_(std::move(receipts)),
      uid_(uid),
      safety_(std::make_shared<const Safety>(roots_)),
      containers_(placeIn(roots_.homeLibrary(), LibraryPlace::containers))
{
    // Keys are lower-cased so that lookups ignore letter case; for a repeated identifier the first
    // app given wins.
    for (const auto& app : removed)
        removed_.try_emplace(unicode::lowercased(app.id), app);

    for (const Node& child : fs_->children(roots_.trash())) {
        const std::string name = child.path.name();
        if (!unicode::lowercased(name).ends_with(".app"))
            continue;
        const auto info = fs_->plist(child.path.appending(std::vector<std::string>{"Contents", "Info.plist"}));
        const auto* id = info ? plist::string(*info, "CFBundleIdentifier") : nullptr;
        if (!id)
            continue;
        const auto* bundleName = plist::string(*info, "CFBundleName");
        RemovedApp app{.id = *id, .name = bundleName ? *bundleName : platform::deletingPathExtension(name)};
        if (signatures)
            app.team = signatures->facts(child.path).teamID;
        // Unlike the list above, the last bundle read wins when two in the Trash share an
        // identifier.
        trashed_.insert_or_assign(unicode::lowercased(*id), std::move(app));
    }

    for (const auto& app : installed_.apps()) {
        installedVendors_.insert(vendorPrefix(unicode::lowercased(app.bundleID)));
        if (app.signature.teamID)
            installedTeams_.insert(*app.signature.teamID);
    }
}

// Both lists keep the order of the input. One cache serves the whole pass, so several items of one
// app cost a single search for evidence.
std::pair<std::vector<Match>, std::vector<Match>> SureLeftovers::find(const std::vector<Match>& matches) const
{
    Cache cache;
    std::pair<std::vector<Match>, std::vector<Match>> result;
    result.first.reserve(matches.size());
    result.second.reserve(matches.size());
    for (const auto& match : matches)
        (isSure(match, cache) ? result.first : result.second).push_back(match);
    return result;
}

bool SureLeftovers::isSure(const Match& match) const
{
    Cache cache;
    return isSure(match, cache);
}

bool SureLeftovers::isSure(const Match& match, Cache& cache) const
{
    // The cheap tests first; evidence reads files, the tree walk comes late.
    const std::string* id = match.rule == Rule::r15 ? leftoverID(match) : nullptr;
    if (!id || !IDRules::isValid(*id))
        return false;
    const std::string name = match.path.isRoot() ? std::string("/") : match.path.name();
    // The item must be named after the identifier itself. A launch agent's identifier can come
    // from its label instead of its file name, and the two may differ.
    if (IDRules::stem(name, false) != *id)
        return false;

    const std::string key = unicode::lowercased(*id);
    // A search that found nothing is cached too, so further items with that identifier do not
    // repeat it.
    auto cached = cache.evidence.find(key);
    if (cached == cache.evidence.end())
        cached = cache.evidence.emplace(key, removedApp(*id, cache)).first;
    const auto& evidence = cached->second;
    if (!evidence)
        return false;

    // Proof of an earlier removal is not enough, as the app may have been installed again since.
    if (installed_.knows(*id) || !installed_.appsWithID(*id).empty())
        return false;
    // Another app of the same vendor may share the files: an installed "com.foo.editor" keeps
    // items of "com.foo.viewer" from being sure, since both reduce to "com.foo".
    if (installedVendors_.contains(vendorPrefix(key)))
        return false;
    // An unknown team passes; evidence from a container or a receipt carries none.
    if (evidence->team && installedTeams_.contains(*evidence->team))
        return false;
    if (!sureKinds().contains(match.kind))
        return false;
    // The node the walk starts from is the item as it is now.
    std::optional<Node> current;
    const auto changed = newestChange(match.path, &current);
    // An item with no known date counts as recently changed, and so does one changed exactly
    // `quietSeconds` ago.
    if (!changed || now_.since(*changed) <= quietSeconds)
        return false;
    if (match.needsRoot || match.node.owner != uid_)
        return false;
    // `match.node` dates from when the match was made; an item that has vanished or changed owner
    // since is not sure.
    if (!current || current->owner != match.node.owner)
        return false;
    // Found anywhere in the identifier, not just at its start, so "org.foo.com.apple.bar" is ruled
    // out as well.
    if (key.find("com.apple") != std::string::npos)
        return false;
    for (const auto prefix : systemComponentPrefixes)
        if (key.starts_with(prefix))
            return false;
    return !safety_->refusalFor(match.path);
}

std::optional<RemovedApp> SureLeftovers::removedApp(std::string_view identifier) const
{
    return evidence(identifier, nullptr);
}

std::optional<RemovedApp> SureLeftovers::removedApp(std::string_view identifier, Cache& cache) const
{
    return evidence(identifier, &cache);
}

namespace {

/// The names compare as the file system compares paths: in one Unicode form.
std::string composedName(std::string_view name)
{
    return unicode::isComposed(name) ? std::string(name) : unicode::composed(name);
}

} // namespace

// Sources are tried in a fixed order and the first that answers wins: the removed apps given,
// container metadata, receipts, then the Trash. The first returns the app as recorded; the others
// return the identifier as the caller spelled it. Without a cache the container's metadata is read
// directly.
std::optional<RemovedApp> SureLeftovers::evidence(std::string_view identifier, Cache* cache) const
{
    const std::string key = unicode::lowercased(identifier);
    if (const auto found = removed_.find(key); found != removed_.end())
        return found->second;
    const std::string id(identifier);

    // Only a plain name is one entry of the folder; anything else is read as it stands.
    const bool plain = !id.empty() && id != "." && id != ".." && isPlainName(id);
    // The cached listing has three states: not tried yet, tried and failed, or present. Only the
    // last can rule a container out; after a failure each identifier's metadata is still read.
    const bool listed = plain && cache && cache->containers && *cache->containers;
    if (!listed || (*cache->containers)->contains(composedName(id))) {
        const ItemPath metadata = containers_.appending(id).appending(".com.apple.containermanagerd.metadata.plist");
        const auto values = fs_->plist(metadata);
        if (values)
            if (const auto* owner = plist::string(*values, "MCMMetadataIdentifier");
                owner && unicode::lowercased(*owner) == key)
                return RemovedApp{.id = id, .name = id};
        // Most identifiers of a pass have no container: the folder is listed once, and those missing
        // from it are not looked for.
        if (!values && cache && !cache->containers) {
            // Set before the listing is attempted, so that a folder that cannot be listed is not
            // tried again in this pass.
            auto& names = cache->containers.emplace();
            if (const auto entries = fs_->entries(containers_)) {
                names.emplace();
                for (const FolderEntry& entry : *entries)
                    names->insert(composedName(entry.name));
            }
        }
    }

    for (const auto& receipt : receipts_) {
        // A receipt may carry the app's identifier with ".pkg" added: "com.foo.app" matches both
        // "com.foo.app" and "com.foo.app.pkg".
        const std::string receiptID = unicode::lowercased(receipt.id);
        if (receiptID != key && receiptID != key + ".pkg")
            continue;
        // The package's own app bundles: those not nested in another bundle it lists.
        std::vector<ItemPath> apps;
        for (const auto& path : receipt.paths())
            if (unicode::lowercased(path.name()).ends_with(".app") &&
                !unicode::lowercased(path.parent().name()).ends_with(".app"))
                apps.push_back(path);
        // A receipt that lists no app tells nothing about one, and a single app still in place
        // means the package is not gone. Either way the next receipt is tried.
        if (apps.empty() ||
            std::any_of(apps.begin(), apps.end(), [this](const ItemPath& app) { return fs_->exists(app); }))
            continue;
        return RemovedApp{.id = id, .name = platform::deletingPathExtension(apps.front().name())};
    }

    if (const auto found = trashed_.find(key); found != trashed_.end())
        return RemovedApp{.id = id, .name = found->second.name, .team = found->second.team};
    return std::nullopt;
}

// Falls back to the identifier when there is no evidence, so there is always a text to show.
std::string SureLeftovers::name(std::string_view identifier) const
{
    if (auto app = removedApp(identifier))
        return std::move(app->name);
    return std::string(identifier);
}

std::string SureLeftovers::name(std::string_view identifier, Cache& cache) const
{
    if (auto app = removedApp(identifier, cache))
        return std::move(app->name);
    return std::string(identifier);
}

std::vector<std::pair<std::string, int>> SureLeftovers::appCounts(const std::vector<Match>& matches) const
{
    std::map<std::string, int> counts;
    Cache names;
    for (const auto& match : matches) {
        const auto* id = leftoverID(match);
        if (!id)
            continue;
        const std::string key = unicode::lowercased(*id);
        auto cached = names.evidence.find(key);
        if (cached == names.evidence.end())
            cached = names.evidence.emplace(key, removedApp(*id, names)).first;
        // Counted by name, not identifier: two items of one identifier and one of another, both
        // named "Foo", give "Foo" a count of 3.
        ++counts[cached->second ? cached->second->name : *id];
    }
    std::vector<std::pair<std::string, int>> result(counts.begin(), counts.end());
    // Names that compare as equal keep the order the map gave them, so the result is the same from
    // run to run.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return platform::localizedStandardCompare(a.first, b.first) < 0;
    });
    return result;
}

std::optional<platform::Date> SureLeftovers::newestChange(const ItemPath& path) const
{
    return newestChange(path, nullptr);
}

// `seen`, when given, receives the node even if it is empty, which lets `isSure` check the owner
// without a second look. A file or link answers with its own date; a folder's own date is the
// starting point for the walk below it.
std::optional<platform::Date> SureLeftovers::newestChange(const ItemPath& path, std::optional<Node>* seen) const
{
    const auto node = fs_->node(path);
    if (seen)
        *seen = node;
    if (!node)
        return std::nullopt;
    if (!node->isFolder())
        return node->modified;
    return fs_->newestChange(path, node->modified, mostEntries);
}

// Joins the first two non-empty parts: "com.foo.bar" gives "com.foo", "com..foo" gives the same,
// and "foo" stays "foo".
std::string SureLeftovers::vendorPrefix(std::string_view identifier)
{
    std::string result;
    int parts = 0;
    std::size_t start = 0;
    while (start <= identifier.size() && parts < 2) {
        const std::size_t dot = std::min(identifier.find('.', start), identifier.size());
        if (dot > start) {
            if (parts++ > 0)
                result += '.';
            result.append(identifier.substr(start, dot - start));
        }
        // After the last part `dot` equals the size, so `start` moves past the end and the loop
        // stops.
        start = dot + 1;
    }
    return result;
}

} // namespace uninstall
