/*
 * Gathers one app's items during a search and turns them into sorted findings. The matcher holds
 * what a search needs to know, and a builder made from a copy of it collects matches, refused
 * paths and unreadable folders. Finders first ask the builder about folders and names, then
 * propose paths through `add`, which settles competing proposals, protection, size, rights and
 * clashes with other apps. `finish` copies the collected state out, so it belongs after the last
 * finder.
 */
#include "UninstallCore/finder/Matcher.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <utility>

namespace uninstall {

// `Safety` is built from the member `roots_`, since the parameter has already been moved from.
Matcher::Matcher(FileSystemRef fs, Roots roots, InstalledApps installed, platform::Date now, std::uint32_t uid,
                 std::vector<Receipt> receipts, KnownApps knownApps, bool readsContainers)
    : fs_(std::move(fs)),
      roots_(std::move(roots)),
      installed_(std::move(installed)),
      now_(now),
      uid_(uid),
      receiptLists_(std::make_shared<const ReceiptLists>(std::move(receipts))),
      knownApps_(std::make_shared<const KnownApps>(std::move(knownApps))),
      readsContainers_(readsContainers),
      safety_(std::make_shared<const Safety>(roots_))
{
}

// Puts a new object in place instead of changing the old one, so matchers copied earlier keep the
// receipts they started with.
void Matcher::setReceipts(std::vector<Receipt> receipts)
{
    receiptLists_ = std::make_shared<const ReceiptLists>(std::move(receipts));
}

void Matcher::warmReceipts() const { receiptLists_->lists(); }

void Matcher::setKnownApps(KnownApps knownApps)
{
    knownApps_ = std::make_shared<const KnownApps>(std::move(knownApps));
}

// The copy shares the receipt lists, known apps and safety rules with this matcher; only the file
// system and the time differ.
Matcher Matcher::with(FileSystemRef fs, platform::Date now) const
{
    Matcher copy = *this;
    copy.fs_ = std::move(fs);
    copy.now_ = now;
    return copy;
}

Matcher::Builder::Builder(Matcher matcher, AppIdentity app, const std::set<std::string>& alsoRemoving, FileSystemRef fs)
    : matcher_(std::move(matcher)), app_(std::move(app)), ownID_(IDRules::folded(app_.bundleID)), fs_(std::move(fs))
{
    for (const auto& identifier : alsoRemoving)
        alsoRemoving_.insert(IDRules::folded(identifier));
    // The app itself is normally in this list too, so only an entry at a different path counts as
    // another copy.
    for (const AppIdentity* other : matcher_.installed().appsWithID(app_.bundleID)) {
        // Paths compare canonically: the same place spelled in another Unicode form is no second copy.
        if (other->path != app_.path) {
            anotherCopy_ = other;
            break;
        }
    }
    // Names of one or two characters would match too many unrelated folders, so they are left out.
    // The length is counted in characters, not bytes, and the folded form is kept to spare folding
    // it for each entry.
    for (auto& name : app_.names())
        if (platform::unicode::characterCount(name) >= 3)
            longNames_.emplace_back(name, IDRules::folded(name));
    hasNamesake_ = matcher_.installed().hasNamesake(app_);
}

// A missing folder, or something that is no folder, just gives false. Only a folder that exists
// but cannot be listed is recorded as unreadable.
bool Matcher::Builder::check(const ItemPath& folder)
{
    const auto node = fs_->node(folder);
    if (!node || !node->isFolder())
        return false;
    if (fs_->canList(folder))
        return true;
    unreadable_.push_back(folder);
    return false;
}

// Of two likely proposals for a path the first stays, while a certain one arriving after a likely
// one goes on through all the checks below and then replaces it. A path that does not exist is
// dropped without a trace.
void Matcher::Builder::add(const ItemPath& path, Kind kind, Tier tier, Rule rule, Reason reason,
                           std::optional<std::string> label, std::optional<std::string> receipt)
{
    // The first certain proposal for a path wins, and it displaces any lesser one but a maker's
    // folder, which stays for the maker's other apps whatever else names it.
    if (const auto held = matches_.find(path); held != matches_.end())
        if (tier != Tier::certain || held->second.tier == Tier::certain || held->second.kind == Kind::makerFolder)
            return;

    auto node = fs_->node(path);
    if (!node)
        return;

    // Only matches that could be removed go through the protection checks; kept ones and the app
    // bundle itself skip them.
    const bool removable = kind != Kind::bundle && (tier == Tier::certain || tier == Tier::likely);
    if (removable) {
        if (fs_->hasLinkAbove(path) || matcher_.safety().refusalFor(path)) {
            refused_.push_back(path);
            return;
        }
        // Whatever an app installed twice keeps on disk, the other copy may still use; only the
        // user's own documents are not the app's to keep.
        if (anotherCopy_ && kind != Kind::documents) {
            tier = Tier::kept;
            rule = Rule::r19;
            reason = Reason::anotherCopy(anotherCopy_->path.string());
        }
    }

    // A link never counts as empty.
    const std::int64_t size = node->isLink() ? std::max<std::int64_t>(node->bytes, 1) : fs_->size(path);
    // The bundle takes its answer from the app's identity; other items are judged by the owner of
    // the item and its folder.
    const bool root = kind == Kind::bundle ? app_.ownedByRoot : needsRoot(*node);
    Match match{path,
                kind,
                tier,
                rule,
                std::move(reason),
                size,
                std::move(*node),
                root,
                std::nullopt,
                std::move(label),
                std::move(receipt)};
    // This reads the tier after the other-copy rule, so a match just lowered to kept gets no clash
    // search.
    if (kind != Kind::bundle && tier == Tier::certain)
        match.clash = clash(match);
    matches_.insert_or_assign(path, std::move(match));
}

void Matcher::Builder::refuse(const ItemPath& path) { refused_.push_back(path); }

// Stores the match as given, without the precedence and protection checks of `add`.
void Matcher::Builder::replace(Match match)
{
    ItemPath path = match.path;
    matches_.insert_or_assign(std::move(path), std::move(match));
}

Findings Matcher::Builder::finish() const
{
    Findings findings{app_, {}, refused_, unreadable_};
    findings.matches.reserve(matches_.size());
    for (const auto& [path, match] : matches_)
        findings.matches.push_back(match);
    sortInMatchOrder(findings.matches);
    std::stable_sort(findings.refused.begin(), findings.refused.end());
    auto& unreadable = findings.unreadable;
    // `check` records a folder each time it is asked about it, so duplicates are expected here;
    // sorting brings them together for `unique`.
    std::sort(unreadable.begin(), unreadable.end());
    unreadable.erase(std::unique(unreadable.begin(), unreadable.end()), unreadable.end());
    return findings;
}

// For user 501, an item owned by 0 needs root at once. An item of 501 in a folder of 0 with mode
// 0755 needs it too, as 0755 & 0002 is 0; with mode 0777 the result is 2 and it does not. An
// unknown parent counts as needing no root.
bool Matcher::Builder::needsRoot(const Node& node) const
{
    if (node.owner != matcher_.uid())
        return true;
    const auto parent = fs_->node(node.path.parent());
    if (!parent || parent->owner == matcher_.uid())
        return false;
    // The user may move an item out of another user's folder only when everyone may write to it.
    return (parent->mode & 0002) == 0;
}

// An app with the same identifier never counts as staying, so a second copy is no foreign owner
// here; `add` handles that case through `anotherCopy_`.
bool Matcher::Builder::staysInstalled(const AppIdentity& other) const
{
    const std::string id = IDRules::folded(other.bundleID);
    return id != ownID_ && !alsoRemoving_.contains(id);
}

// Main identifiers are tried before nested ones, and apps being removed in the same search are
// passed over.
const AppIdentity* Matcher::Builder::otherOwner(std::string_view name) const
{
    const auto& installed = matcher_.installed();
    for (const auto* candidates : {&installed.appsWithID(name), &installed.appsWithNestedID(name)})
        for (const AppIdentity* candidate : *candidates)
            if (staysInstalled(*candidate))
                return candidate;
    return nullptr;
}

// Gives the title of another installed app that seems to own the item or something inside it. The
// item's own name is tested first, for files too; only folders that are no containers are then
// searched inside.
std::optional<std::string> Matcher::Builder::clash(const Match& match) const
{
    if (const AppIdentity* owner = otherOwner(IDRules::stem(match.path.name(), false)))
        return owner->title();
    // A container holds only its app's data, whatever names are inside it.
    if (!match.node.isFolder() || match.kind == Kind::container || match.kind == Kind::groupContainer)
        return std::nullopt;

    // Depth first, newest folder first; bounded in depth and in the entries counted.
    std::vector<std::pair<ItemPath, int>> stack{{match.path, 0}};
    int count = 0;
    while (!stack.empty()) {
        auto [folder, level] = std::move(stack.back());
        stack.pop_back();
        // The limit is tested before a folder is listed, so the folder that crosses it is still
        // examined in full and only the next one is skipped.
        if (count > clashWalkMostEntries)
            break;
        const auto children = fs_->children(folder);
        count += static_cast<int>(children.size());
        for (const Node& child : children) {
            const std::string name = IDRules::stem(child.path.name(), false);
            // Inside the item the test is stricter than for its own name: the name must be a valid
            // identifier, and an Apple app as owner is ignored.
            if (IDRules::isValid(name))
                if (const AppIdentity* owner = otherOwner(name); owner && !owner->isApple())
                    return owner->title();
            // The item itself is level 0 and folders at the deepest level are still listed. With a
            // limit of 2, levels 0, 1 and 2 would be read and nothing below.
            if (child.isFolder() && level < clashWalkDeepestLevel)
                stack.emplace_back(child.path, level + 1);
        }
    }
    return std::nullopt;
}

// Never gives null: a folder that cannot be listed yields one shared empty list, so callers may
// dereference the result without a test.
std::shared_ptr<const std::vector<FolderEntry>> Matcher::Builder::listing(const ItemPath& folder) const
{
    if (auto entries = fs_->sharedEntries(folder))
        return entries;
    static const auto none = std::make_shared<const std::vector<FolderEntry>>();
    return none;
}

std::vector<Matcher::Builder::Listed> Matcher::Builder::listed(const ItemPath& folder) const
{
    const auto entries = listing(folder);
    std::vector<Listed> result;
    result.reserve(entries->size());
    for (const FolderEntry& entry : *entries)
        result.push_back({.path = folder.appending(entry.name), .kind = entry.kind});
    return result;
}

std::optional<IdentifierMatch> Matcher::Builder::identifierRule(std::string_view found, bool byHost) const
{
    return uninstall::identifierRule(found, app_, matcher_.installed(), byHost);
}

std::optional<std::string> Matcher::Builder::namedLike(std::string_view name) const
{
    // When another app shares the name, a name proves nothing about ownership, so this kind of
    // match is switched off entirely.
    if (hasNamesake_)
        return std::nullopt;
    const std::string stem = platform::deletingPathExtension(name);
    // The whole name is tried as well as the stem: "Foo.log" matches an app "Foo" by its stem,
    // while an app name that itself contains a dot needs the whole name.
    for (const auto& [appName, foldedName] : longNames_)
        if (IDRules::foldsTo(name, foldedName) || IDRules::foldsTo(stem, foldedName))
            return appName;
    return std::nullopt;
}

std::unordered_set<std::string> Matcher::Builder::identifierSet() const
{
    std::unordered_set<std::string> identifiers{ownID_};
    for (const auto& nested : app_.nestedIDs)
        identifiers.insert(IDRules::folded(nested));
    return identifiers;
}

// Two apps with the same title appear as one name, so the result can be shorter than the input.
std::vector<std::string> Matcher::Builder::sharerNames(const std::vector<const AppIdentity*>& apps)
{
    std::vector<std::string> names;
    names.reserve(apps.size());
    for (const AppIdentity* app : apps)
        names.push_back(app->title());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Gives a snapshot: matches added later do not show up in it, which `launchJobs` relies on.
std::vector<ItemPath> Matcher::Builder::certainPaths() const
{
    std::vector<ItemPath> paths;
    for (const auto& [path, match] : matches_)
        if (match.tier == Tier::certain)
            paths.push_back(path);
    return paths;
}

bool Matcher::Builder::runsFromApp(const ItemPath& program, const std::vector<ItemPath>& certain) const
{
    // Dots are resolved first, so that a path that only passes through the app on its way
    // elsewhere does not count. A certain match may be the program itself, whereas the app's path
    // has to contain it.
    const ItemPath resolved = program.resolvingDots();
    return resolved.isInside(app_.path) || std::any_of(certain.begin(), certain.end(), [&](const ItemPath& path) {
               return resolved.isSameOrInside(path);
           });
}

} // namespace uninstall
