// What no name rule ties to the app: the items its installer packages list and the receipt records
// themselves.

#include "UninstallCore/finder/ReceiptFiles.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace uninstall::finders {

namespace {

bool holdsOnlyListed(const FileSystem& fs, const ItemPath& folder, const ReceiptLists::List& list)
{
    const auto children = fs.children(folder);
    return std::all_of(children.begin(), children.end(),
                       [&](const Node& child) { return list.set.contains(child.path); });
}

/// The installed apps that stay, by every folder that is one of them or holds one.
std::unordered_map<ItemPath, std::vector<const AppIdentity*>> foldersOfOtherApps(const Matcher::Builder& builder)
{
    std::unordered_map<ItemPath, std::vector<const AppIdentity*>> folders;
    for (const AppIdentity& app : builder.matcher().installed().apps()) {
        if (!builder.staysInstalled(app))
            continue;
        for (ItemPath folder = app.path; !folder.isRoot(); folder = folder.parent())
            folders[folder].push_back(&app);
    }
    return folders;
}

} // namespace

void receiptFiles(Matcher::Builder& builder)
{
    // Whether a path lies below an item matched so far: its contents go with it.
    const auto insideMatch = [&](const ItemPath& path) {
        for (ItemPath folder = path; !folder.isRoot();) {
            folder = folder.parent();
            if (builder.isMatched(folder))
                return true;
        }
        return false;
    };

    std::optional<std::unordered_map<ItemPath, std::vector<const AppIdentity*>>> otherApps;
    for (const auto& [receipt, list] : builder.matcher().receiptLists().lists()) {
        // By the package's identifier first; a package named otherwise belongs to the app when it
        // installed the app itself.
        if (!builder.identifierRule(receipt.id) && !list.set.contains(builder.app().path))
            continue;

        // Shallow first, so that a listed folder that goes whole hides what the receipt lists inside it.
        for (const ItemPath& path : list.shallowFirst) {
            if (path.isSameOrInside(builder.app().path))
                continue;
            const auto node = builder.fs().node(path);
            if (!node || insideMatch(path))
                continue;
            if (builder.matcher().safety().refusalFor(path)) {
                builder.refuse(path);
                continue;
            }
            if (auto match = builder.identifierRule(path.name())) {
                const Rule rule = match->rule == Rule::r1 ? Rule::r13 : match->rule;
                builder.add(path, Kind::receiptFile, Tier::certain, rule, Reason::receiptListed(receipt.id),
                            std::nullopt, receipt.id);
                continue;
            }
            // A folder goes whole only when it holds nothing but what the package put there. One that is
            // or holds another installed app stays, and so does one whose listing cannot show all it
            // holds; both hide what the receipt lists inside them. One that visibly holds more is left
            // to its listed contents.
            Tier tier = Tier::likely;
            Reason reason = Reason::receiptOnly(receipt.id);
            if (node->isFolder()) {
                if (!otherApps)
                    otherApps = foldersOfOtherApps(builder);
                if (const auto apps = otherApps->find(path); apps != otherApps->end()) {
                    tier = Tier::kept;
                    reason = Reason::sharedGroup(builder.sharerNames(apps->second));
                } else if (!holdsOnlyListed(builder.fs(), path, list)) {
                    continue;
                } else if (!builder.fs().listsWhole(path)) {
                    tier = Tier::kept;
                }
            }
            builder.add(path, Kind::receiptFile, tier, Rule::r13, std::move(reason), std::nullopt, receipt.id);
        }

        // The record is the system's own: it goes only with administrator rights and replaces whatever
        // another step made of its path. Forgetting it cannot be undone, so while another copy of the
        // app stays installed, the record stays with it.
        if (!receipt.path)
            continue;
        if (auto node = builder.fs().node(*receipt.path)) {
            const std::int64_t bytes = node->bytes;
            const AppIdentity* copy = builder.anotherCopy();
            builder.replace(Match{*receipt.path, Kind::receipt, copy ? Tier::kept : Tier::certain,
                                  copy ? Rule::r19 : Rule::r13,
                                  copy ? Reason::anotherCopy(copy->path.string()) : Reason::receiptRecord(receipt.id),
                                  bytes, std::move(*node), true, std::nullopt, std::nullopt, receipt.id});
        }
    }
}

} // namespace uninstall::finders
