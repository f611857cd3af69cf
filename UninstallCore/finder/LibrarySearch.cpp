// The Library search: the app's items found by name in the fixed places where apps keep them.

#include "UninstallCore/finder/LibrarySearch.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "platform/text/Unicode.h"

namespace uninstall::finders {

namespace {

/// Sub-folders of these places whose names are not identifiers are taken for folders named after a maker.
bool isMakerFolderParent(LibraryPlace place)
{
    return place == LibraryPlace::applicationSupport || place == LibraryPlace::caches || place == LibraryPlace::logs;
}

/// The entries of a folder named after a maker that belong to the app, and the maker folder itself
/// as kept when it holds more; whether something matched.
bool makerFolders(Matcher::Builder& builder, const ItemPath& folder, Kind kind)
{
    const auto children = builder.fs().children(folder);
    const std::string maker = folder.name();
    bool matched = false;
    for (const Node& child : children) {
        const auto match = builder.identifierRule(child.path.name());
        if (!match)
            continue;
        const Rule rule = match->reason.is<Reason::ExactID>() ? Rule::r5 : Rule::r2;
        builder.add(child.path, kind, Tier::certain, rule, Reason::makerChild(maker));
        matched = true;
    }
    // A maker folder that holds only this app's entry is not shown on its own.
    if (matched && children.size() >= 2)
        builder.add(folder, Kind::makerFolder, Tier::kept, Rule::r5, Reason::makerFolder());
    return matched;
}

} // namespace

void libraryTableWalk(Matcher::Builder& builder, const ItemPath& root, bool userLibrary,
                      const std::function<void(const LibraryRow& row, const Node& entry)>& other)
{
    for (const LibraryRow& row : libraryTable) {
        if (row.homeOnly && !userLibrary)
            continue;
        const ItemPath folder = placeIn(root, row.place);
        if (!builder.check(folder))
            continue;
        for (const Node& child : builder.fs().children(folder)) {
            const std::string name = child.path.name();
            if (row.plistOnly &&
                (child.kind != Node::Kind::file || !platform::unicode::lowercased(name).ends_with(".plist")))
                continue;
            if (auto match = builder.identifierRule(name, row.byHost))
                builder.add(child.path, row.kind, Tier::certain, match->rule, std::move(match->reason));
            else if (other)
                other(row, child);
        }
    }
}

void libraryTableStep(Matcher::Builder& builder, const ItemPath& root, bool userLibrary)
{
    libraryTableWalk(builder, root, userLibrary, [&builder](const LibraryRow& row, const Node& child) {
        const std::string name = child.path.name();
        if (isMakerFolderParent(row.place) && child.isFolder() && !IDRules::isValid(name)) {
            if (makerFolders(builder, child.path, row.kind) || !row.byName)
                return;
        }
        if (row.byName)
            if (auto appName = builder.namedLike(name))
                builder.add(child.path, row.kind, Tier::likely, Rule::r3, Reason::namedLike(std::move(*appName)));
    });
}

} // namespace uninstall::finders
