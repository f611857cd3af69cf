// What no name rule ties to the app: the items its installer packages list and the receipt records
// themselves.

#include "UninstallCore/finder/ReceiptFiles.h"

#include <algorithm>

namespace uninstall::finders {

namespace {

bool holdsOnlyListed(const FileSystem& fs, const ItemPath& folder, const ReceiptLists::List& list)
{
    const auto children = fs.children(folder);
    return std::all_of(children.begin(), children.end(), [&](const Node& child) { return list.set.contains(child.path); });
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
            if (builder.matcher().safety().check(path)) {
                builder.refuse(path);
                continue;
            }
            if (auto match = builder.identifierRule(path.name())) {
                const Rule rule = match->rule == Rule::r1 ? Rule::r13 : match->rule;
                builder.add(path, Kind::receiptFile, Tier::certain, rule, Reason::receiptListed(receipt.id),
                            std::nullopt, receipt.id);
                continue;
            }
            // A folder that holds anything the package did not put there is not the package's alone.
            if (node->isFolder() && !holdsOnlyListed(builder.fs(), path, list))
                continue;
            builder.add(path, Kind::receiptFile, Tier::likely, Rule::r13, Reason::receiptOnly(receipt.id),
                        std::nullopt, receipt.id);
        }

        // The record is the system's own: it goes only with administrator rights and replaces whatever
        // another step made of its path.
        if (!receipt.path)
            continue;
        if (auto node = builder.fs().node(*receipt.path)) {
            const std::int64_t bytes = node->bytes;
            builder.replace(Match{*receipt.path, Kind::receipt, Tier::certain, Rule::r13,
                                  Reason::receiptRecord(receipt.id), bytes, std::move(*node), true, std::nullopt,
                                  std::nullopt, receipt.id});
        }
    }
}

} // namespace uninstall::finders
