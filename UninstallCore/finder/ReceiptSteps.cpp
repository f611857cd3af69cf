// The steps of a search that find what no name rule ties to the app: the items its installer
// packages list, the receipt records themselves, and the places the known-apps list names.

#include "UninstallCore/finder/Matcher.h"

#include <algorithm>

namespace uninstall {

namespace {

bool holdsOnlyListed(const FileSystem& fs, const ItemPath& folder, const ReceiptLists::List& list)
{
    const auto children = fs.children(folder);
    return std::all_of(children.begin(), children.end(), [&](const Node& child) { return list.set.contains(child.path); });
}

} // namespace

void Matcher::Builder::receiptFiles()
{
    // Whether a path lies below an item matched so far: its contents go with it.
    const auto insideMatch = [&](const ItemPath& path) {
        for (ItemPath folder = path; !folder.isRoot();) {
            folder = folder.parent();
            if (matches_.contains(folder))
                return true;
        }
        return false;
    };

    for (const auto& [receipt, list] : matcher_.receiptLists().lists()) {
        // By the package's identifier first; a package named otherwise belongs to the app when it
        // installed the app itself.
        if (!identifierRule(receipt.id) && !list.set.contains(app_.path))
            continue;

        // Shallow first, so that a listed folder that goes whole hides what the receipt lists inside it.
        for (const ItemPath& path : list.shallowFirst) {
            if (path.isSameOrInside(app_.path))
                continue;
            const auto node = fs_->node(path);
            if (!node || insideMatch(path))
                continue;
            if (matcher_.safety().check(path)) {
                refused_.push_back(path);
                continue;
            }
            if (auto match = identifierRule(path.name())) {
                const Rule rule = match->rule == Rule::r1 ? Rule::r13 : match->rule;
                add(path, Kind::receiptFile, Tier::certain, rule, Reason::receiptListed(receipt.id), std::nullopt,
                    receipt.id);
                continue;
            }
            // A folder that holds anything the package did not put there is not the package's alone.
            if (node->isFolder() && !holdsOnlyListed(*fs_, path, list))
                continue;
            add(path, Kind::receiptFile, Tier::likely, Rule::r13, Reason::receiptOnly(receipt.id), std::nullopt,
                receipt.id);
        }

        // The record is the system's own: it goes only with administrator rights and replaces whatever
        // another step made of its path.
        if (!receipt.path)
            continue;
        if (auto node = fs_->node(*receipt.path)) {
            const std::int64_t bytes = node->bytes;
            matches_.insert_or_assign(*receipt.path,
                                      Match{*receipt.path, Kind::receipt, Tier::certain, Rule::r13,
                                            Reason::receiptRecord(receipt.id), bytes, std::move(*node), true,
                                            std::nullopt, std::nullopt, receipt.id});
        }
    }
}

void Matcher::Builder::knownAppPaths()
{
    const auto& knownApps = matcher_.knownApps();
    const auto source = knownApps.source(app_.bundleID);
    if (!source)
        return;
    for (const ItemPath& place : knownApps.paths(app_.bundleID))
        if (fs_->exists(place))
            add(place, Kind::support, Tier::likely, Rule::knownApp, Reason::knownApp(*source));
}

} // namespace uninstall
