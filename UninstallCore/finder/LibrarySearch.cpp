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

void libraryTableWalk(
    Matcher::Builder& builder, const ItemPath& root, bool userLibrary,
    const std::function<void(const LibraryRow& row, const ItemPath& folder, const FolderEntry& entry)>& other)
{
    for (const LibraryRow& row : libraryTable) {
        if (row.homeOnly && !userLibrary)
            continue;
        const ItemPath folder = placeIn(root, row.place);
        if (!builder.check(folder))
            continue;
        const auto entries = builder.listing(folder);
        for (const FolderEntry& entry : *entries) {
            const std::string& name = entry.name;
            if (row.plistOnly &&
                (entry.kind != Node::Kind::file || !platform::unicode::lowercased(name).ends_with(".plist")))
                continue;
            if (auto match = builder.identifierRule(name, row.byHost))
                builder.add(folder.appending(name), row.kind, Tier::certain, match->rule, std::move(match->reason));
            else if (other)
                other(row, folder, entry);
        }
    }
}

void libraryTableStep(Matcher::Builder& builder, const ItemPath& root, bool userLibrary)
{
    libraryTableWalk(builder, root, userLibrary,
                     [&builder](const LibraryRow& row, const ItemPath& folder, const FolderEntry& entry) {
                         const std::string& name = entry.name;
                         if (isMakerFolderParent(row.place) && entry.kind == Node::Kind::folder &&
                             !IDRules::isValid(name)) {
                             if (makerFolders(builder, folder.appending(name), row.kind) || !row.byName)
                                 return;
                         }
                         if (row.byName)
                             if (auto appName = builder.namedLike(name))
                                 builder.add(folder.appending(name), row.kind, Tier::likely, Rule::r3,
                                             Reason::namedLike(std::move(*appName)));
                     });
}

} // namespace uninstall::finders
