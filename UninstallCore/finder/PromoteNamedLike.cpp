#include "UninstallCore/finder/PromoteNamedLike.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <algorithm>

namespace uninstall::finders {

namespace {

constexpr std::string_view browserEngines[] = {"Electron Framework.framework", "Chromium Embedded Framework.framework"};

// What a browser engine keeps in its profile folder; compared exactly.
constexpr std::string_view browserStorageNames[] = {
    "Local Storage", "Session Storage", "Cookies",    "Network Persistent State",
    "GPUCache",      "Code Cache",      "Partitions", "Preferences"};

// Names too common to tie a cache or log folder to one app by name alone.
bool isGenericWord(const std::string& folded)
{
    static const std::unordered_set<std::string> words{"notes",   "mail",   "music",    "photos", "player", "update",
                                                       "updater", "helper", "electron", "python", "java"};
    return words.contains(folded);
}

/// The name without its extension, then without a leftover suffix, folded.
std::string foldedStem(std::string_view name)
{
    return IDRules::folded(IDRules::stem(platform::deletingPathExtension(name), false));
}

} // namespace

void promoteNamedLike(Matcher::Builder& builder)
{
    // The named-like folders of the Library search, in path order.
    std::vector<const Match*> candidates;
    for (const auto& [path, match] : builder.matches())
        if (match.rule == Rule::r3 && match.tier == Tier::likely && match.node.isFolder())
            candidates.push_back(&match);
    std::sort(candidates.begin(), candidates.end(), [](const Match* a, const Match* b) { return a->path < b->path; });

    const ItemPath frameworks = builder.app().path.appending("Contents/Frameworks");
    const bool browserEngine =
        std::any_of(std::begin(browserEngines), std::end(browserEngines),
                    [&](std::string_view name) { return builder.fs().exists(frameworks.appending(name)); });

    std::vector<ItemPath> support;
    for (const Match* candidate : candidates)
        if (candidate->kind == Kind::support)
            support.push_back(candidate->path);
    // Support folders named like the app that the Library search passed over, such as a maker-named
    // folder that held one of the app's entries.
    for (const ItemPath& library : {builder.matcher().roots().homeLibrary(), builder.matcher().roots().localLibrary}) {
        for (const auto& child : builder.listed(placeIn(library, LibraryPlace::applicationSupport))) {
            if (!child.isFolder() || std::find(support.begin(), support.end(), child.path) != support.end())
                continue;
            // A maker's folder also holds what the maker's other apps use: only the app's entries in it go.
            const auto held = builder.matches().find(child.path);
            if (held != builder.matches().end() &&
                (held->second.tier == Tier::certain || held->second.kind == Kind::makerFolder))
                continue;
            if (builder.namedLike(child.path.name()))
                support.push_back(child.path);
        }
    }

    const auto identifiers = builder.identifierSet();
    std::unordered_set<std::string> promoted;
    for (const ItemPath& folder : support) {
        const std::string name = folder.name();
        bool sure = false;
        if (browserEngine) {
            int storage = 0;
            for (const Node& child : builder.fs().children(folder))
                if (std::find(std::begin(browserStorageNames), std::end(browserStorageNames), child.path.name()) !=
                    std::end(browserStorageNames))
                    ++storage;
            if (storage >= 2) {
                promoted.insert(IDRules::folded(name));
                sure = true;
            }
        }
        if (sure || mentionsID(builder, folder, identifiers))
            builder.add(folder, Kind::support, Tier::certain, Rule::r3, Reason::namedLike(name));
    }

    for (const Match* candidate : candidates) {
        if (candidate->kind != Kind::logs && candidate->kind != Kind::caches)
            continue;
        const std::string name = candidate->path.name();
        const std::string folded = IDRules::folded(name);
        const bool plain = platform::unicode::characterCount(name) < 4 || isGenericWord(folded);
        if (promoted.contains(folded) || !plain) {
            // Copied first: the proposal replaces the match it is read from.
            const ItemPath path = candidate->path;
            const Kind kind = candidate->kind;
            Reason reason = candidate->reason;
            builder.add(path, kind, Tier::certain, Rule::r3, std::move(reason));
        }
    }
}

bool mentionsID(const Matcher::Builder& builder, const ItemPath& folder,
                const std::unordered_set<std::string>& identifiers)
{
    for (const Node& child : builder.fs().children(folder)) {
        const std::string name = child.path.name();
        if (identifiers.contains(foldedStem(name)) || identifiers.contains(IDRules::folded(IDRules::stem(name, false))))
            return true;
        if (child.isFolder())
            for (const Node& inner : builder.fs().children(child.path))
                if (identifiers.contains(foldedStem(inner.path.name())))
                    return true;
    }
    return false;
}

} // namespace uninstall::finders
