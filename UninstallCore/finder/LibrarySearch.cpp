// The Library search: the steps of a search that find the app's items by name in the fixed places
// where apps keep them.

#include "UninstallCore/finder/Matcher.h"

#include "TessaryKit/store/StoreFolders.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "platform/json/JSON.h"
#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <algorithm>

namespace uninstall {

namespace {

/// Sub-folders of these places whose names are not identifiers are taken for folders named after a maker.
bool isMakerFolderParent(std::string_view place)
{
    return place == "Application Support" || place == "Caches" || place == "Logs";
}

/// A crash report names its app in the JSON of its first line, within the first bytes.
constexpr std::int64_t crashReportHead = 4096;

std::optional<std::string> crashReportBundleID(const FileSystem& fs, const ItemPath& path)
{
    const auto head = fs.read(path, crashReportHead);
    if (!head)
        return std::nullopt;
    const std::string text = platform::unicode::repaired(platform::textOf(*head));
    std::size_t start = 0;
    while (start < text.size() && text[start] == '\n')
        ++start;
    if (start == text.size())
        return std::nullopt;
    const auto end = text.find('\n', start);
    const auto line = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    const auto json = platform::json::parse(line);
    if (!json || !json->is_object())
        return std::nullopt;
    const auto found = json->find("bundleID");
    if (found == json->end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

} // namespace

void Matcher::Builder::libraryTableStep(const ItemPath& root, bool userLibrary)
{
    for (const LibraryRow& row : libraryTable()) {
        if (row.homeOnly && !userLibrary)
            continue;
        const ItemPath folder = root.appending(row.name);
        if (!check(folder))
            continue;
        for (const Node& child : fs_->children(folder)) {
            const std::string name = child.path.name();
            if (row.plistOnly &&
                (child.kind != Node::Kind::file || !platform::unicode::lowercased(name).ends_with(".plist")))
                continue;
            if (auto match = identifierRule(name, row.byHost)) {
                add(child.path, row.kind, Tier::certain, match->rule, std::move(match->reason));
                continue;
            }
            if (isMakerFolderParent(row.name) && child.isFolder() && !IDRules::isValid(name)) {
                if (makerFolders(child.path, row.kind) || !row.byName)
                    continue;
            }
            if (row.byName)
                if (auto appName = namedLike(name))
                    add(child.path, row.kind, Tier::likely, Rule::r3, Reason::namedLike(std::move(*appName)));
        }
    }
}

void Matcher::Builder::temporaryFolderStep()
{
    for (const ItemPath& folder : matcher_.roots().temporary) {
        if (!check(folder))
            continue;
        for (const Node& child : fs_->children(folder))
            if (auto match = identifierRule(child.path.name()))
                add(child.path, Kind::temporary, Tier::certain, match->rule, std::move(match->reason));
    }
}

void Matcher::Builder::safariWebApp()
{
    struct Place {
        ItemPath folder;
        Kind kind;
        bool byHost;
    };
    const ItemPath library = matcher_.roots().homeLibrary();
    std::vector<Place> places;
    for (const LibraryRow& row : libraryTable())
        places.push_back({library.appending(row.name), row.kind, row.byHost});
    places.push_back(
        {library.appending("Containers/com.apple.Safari.WebApp/Data/Library/Containers"), Kind::container, false});

    for (const Place& place : places) {
        if (!check(place.folder))
            continue;
        for (const Node& child : fs_->children(place.folder))
            if (IDRules::nameMatches(child.path.name(), app_.bundleID, place.byHost))
                add(child.path, place.kind, Tier::certain, Rule::r1, Reason::exactID(app_.bundleID));
    }
}

bool Matcher::Builder::makerFolders(const ItemPath& folder, Kind kind)
{
    const auto children = fs_->children(folder);
    const std::string maker = folder.name();
    bool matched = false;
    for (const Node& child : children) {
        const auto match = identifierRule(child.path.name());
        if (!match)
            continue;
        const Rule rule = match->reason.is<Reason::ExactID>() ? Rule::r5 : Rule::r2;
        add(child.path, kind, Tier::certain, rule, Reason::makerChild(maker));
        matched = true;
    }
    // A maker folder that holds only this app's entry is not shown on its own.
    if (matched && children.size() >= 2)
        add(folder, Kind::makerFolder, Tier::kept, Rule::r5, Reason::makerFolder());
    return matched;
}

std::optional<std::string> Matcher::Builder::namedLike(std::string_view name) const
{
    if (hasNamesake_)
        return std::nullopt;
    const std::string stem = platform::deletingPathExtension(name);
    for (const auto& [appName, foldedName] : longNames_)
        if (IDRules::foldsTo(name, foldedName) || IDRules::foldsTo(stem, foldedName))
            return appName;
    return std::nullopt;
}

void Matcher::Builder::groupContainers(const ItemPath& root)
{
    const ItemPath folder = root.appending("Group Containers");
    if (!check(folder))
        return;
    const auto children = fs_->children(folder);
    const auto& installed = matcher_.installed();
    const std::string familyGroup = IDRules::folded(tessary::StoreFolders::appGroup);
    const std::string_view appGroup = tessary::StoreFolders::appGroup;
    const std::string familyTeam(appGroup.substr(0, appGroup.find('.')));

    for (const std::string& group : app_.groupIDs()) {
        const std::string foldedGroup = IDRules::folded(group);
        const auto container = std::find_if(children.begin(), children.end(), [&](const Node& child) {
            return IDRules::folded(child.path.name()) == foldedGroup;
        });
        if (container == children.end())
            continue;

        std::vector<const AppIdentity*> sharers;
        for (const AppIdentity* other : installed.appsInGroup(group))
            if (staysInstalled(*other))
                sharers.push_back(other);
        const bool family = foldedGroup == familyGroup;
        if (family) {
            // The family's apps share their group whether or not each declares it.
            for (const AppIdentity& other : installed.apps())
                if (other.teamID() == familyTeam && staysInstalled(other) &&
                    std::find(sharers.begin(), sharers.end(), &other) == sharers.end())
                    sharers.push_back(&other);
        }

        const Rule rule = family ? Rule::r11 : Rule::r4;
        if (sharers.empty()) {
            add(container->path, Kind::groupContainer, Tier::certain, rule, Reason::group(group));
            continue;
        }
        auto names = sharerNames(sharers);
        add(container->path, Kind::groupContainer, Tier::kept, rule,
            family ? Reason::harrowlyShared(std::move(names)) : Reason::sharedGroup(std::move(names)));
    }
}

void Matcher::Builder::crashReports(const ItemPath& folder)
{
    const auto identifiers = identifierSet();
    for (const ItemPath& place : {folder, folder.appending("Retired")}) {
        if (!check(place))
            continue;
        for (const Node& child : fs_->children(place)) {
            if (child.kind != Node::Kind::file || !child.path.name().ends_with(".ips"))
                continue;
            const auto bundleID = crashReportBundleID(*fs_, child.path);
            if (!bundleID)
                continue;
            if (identifiers.contains(IDRules::folded(*bundleID)))
                add(child.path, Kind::crashReport, Tier::certain, Rule::r1, Reason::crashReport());
        }
    }
}

void Matcher::Builder::binaryLinks()
{
    for (const ItemPath& folder : matcher_.roots().binaries) {
        if (!check(folder))
            continue;
        for (const Node& child : fs_->children(folder)) {
            if (!child.isLink())
                continue;
            const auto target = fs_->linkTarget(child.path);
            if (target && target->resolvingDots().isInside(app_.path))
                add(child.path, Kind::binary, Tier::certain, Rule::r9, Reason::linkToBundle());
        }
    }
}

} // namespace uninstall
