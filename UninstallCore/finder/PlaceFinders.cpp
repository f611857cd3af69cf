// The finders of places whose owner a file name alone does not tell: folders named after the signing
// team, containers named by a UUID, crash-reporter files named after the executable, browsers'
// native-messaging hosts and plug-in bundles; and the pass that makes named-like folders certain.

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/identifiers/IDRules.h"
#include "platform/base/UUID.h"
#include "platform/json/JSON.h"
#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <algorithm>

namespace uninstall {

namespace {

struct TeamPlace {
    std::string_view name;
    Kind kind;
};
// The kind is the one a match in that folder receives. Paths are relative to the Library folder
// being searched.
constexpr TeamPlace teamPlaces[] = {{"Group Containers", Kind::groupContainer}, {"Application Scripts", Kind::scripts}};

constexpr std::string_view containerPlaces[] = {"Containers", "Daemon Containers"};

constexpr std::string_view plugInPlaces[] = {"PreferencePanes", "QuickLook", "Spotlight", "Services", "Screen Savers",
    "Input Methods", "Internet Plug-Ins", "Audio/Plug-Ins/Components", "Audio/Plug-Ins/VST", "Audio/Plug-Ins/VST3",
    "Audio/Plug-Ins/HAL", "Audio/Plug-Ins/CLAP"};

// Either folder inside the bundle's Contents/Frameworks is enough to treat the app as built on a
// browser engine.
constexpr std::string_view browserEngines[] = {"Electron Framework.framework", "Chromium Embedded Framework.framework"};

// What a browser engine keeps in its profile folder; compared exactly.
constexpr std::string_view browserStorageNames[] = {"Local Storage", "Session Storage", "Cookies",
    "Network Persistent State", "GPUCache", "Code Cache", "Partitions", "Preferences"};

// Names too common to tie a cache or log folder to one app by name alone.
bool isGenericWord(const std::string& folded)
{
    // Entries must be in folded form, because the lookup is given a folded name and compares
    // exactly.
    static const std::unordered_set<std::string> words{
        "notes", "mail", "music", "photos", "player", "update", "updater", "helper", "electron", "python", "java"};
    return words.contains(folded);
}

constexpr std::string_view containerMetadata = ".com.apple.containermanagerd.metadata.plist";

/// The name without its extension, then without a leftover suffix, folded.
std::string foldedStem(std::string_view name)
{
    // The extension goes first, so that a suffix standing before it is at the end of the name when
    // the stem is taken.
    return IDRules::folded(IDRules::stem(platform::deletingPathExtension(name), false));
}

} // namespace

// Both sources are folded here, so a caller must fold a name before looking it up. An identifier
// that is also listed as nested is held once.
std::unordered_set<std::string> Matcher::Builder::identifierSet() const
{
    std::unordered_set<std::string> identifiers{ownID_};
    for (const auto& nested : app_.nestedIDs)
        identifiers.insert(IDRules::folded(nested));
    return identifiers;
}

// Works in two passes. The first goes by the team prefix of the folder name and settles who else
// uses the folder; the second looks up the scripts folders of group containers that are already
// certain. The second pass reads the matches, so it must follow the first, which may add to them.
void Matcher::Builder::teamFolders(const ItemPath& root)
{
    const auto& team = app_.teamID();
    // Without a signature that names a team there is no prefix to search for. Ruling out an empty
    // team also keeps the prefix from shrinking to a single dot.
    if (app_.signature.state != SignatureFacts::State::signed_ || !team || team->empty())
        return;
    const auto& installed = matcher_.installed();

    std::vector<const AppIdentity*> teammates;
    for (const AppIdentity& other : installed.apps())
        if (other.teamID() == team && staysInstalled(other))
            teammates.push_back(&other);
    // The dot ends the team part: with team ABC the prefix is "ABC.", which fits "ABC.shared" but
    // not "ABCD.shared".
    const std::string prefix = *team + ".";

    for (const TeamPlace& place : teamPlaces) {
        const ItemPath folder = root.appending(place.name);
        if (!check(folder))
            continue;
        for (const Node& child : fs_->children(folder)) {
            const std::string name = child.path.name();
            if (!name.starts_with(prefix) || isMatched(child.path))
                continue;
            const auto& declaring = installed.appsInGroup(name);
            const bool otherDeclares = std::any_of(declaring.begin(), declaring.end(), [&](const AppIdentity* other) {
                // A declaration by another copy of this app has the same folded identifier and is
                // no obstacle; one by an app with a different identifier makes the loop pass the
                // folder over.
                return IDRules::folded(other->bundleID) != ownID_;
            });
            if (otherDeclares)
                continue;
            // The prefix proves the team, not the app. With no teammate staying installed the
            // folder is certain; otherwise it is proposed as kept, and the reason names the apps
            // that share it.
            if (teammates.empty())
                add(child.path, place.kind, Tier::certain, Rule::r4, Reason::group(name));
            else
                add(child.path, place.kind, Tier::kept, Rule::r4, Reason::sharedGroup(sharerNames(teammates)));
        }
    }

    // The scripts folder of a group container goes with it; in path order, so the outcome does not
    // depend on the order the matches are held in.
    std::vector<std::string> groups;
    // Names are copied out before anything is proposed, since an insertion into the map can rehash
    // it and invalidate the iterators of this loop. Group containers that other finders made
    // certain are included.
    for (const auto& [path, match] : matches_)
        if (match.kind == Kind::groupContainer && match.tier == Tier::certain)
            groups.push_back(path.name());
    std::sort(groups.begin(), groups.end());
    const ItemPath scripts = root.appending("Application Scripts");
    if (groups.empty() || !check(scripts))
        return;
    const auto children = fs_->children(scripts);
    for (const std::string& group : groups) {
        const std::string folded = IDRules::folded(group);
        const auto entry = std::find_if(children.begin(), children.end(),
                                        [&](const Node& child) { return IDRules::folded(child.path.name()) == folded; });
        // Folders the first pass proposed are already held and stay as they are.
        if (entry != children.end() && !isMatched(entry->path))
            add(entry->path, Kind::scripts, Tier::certain, Rule::r4, Reason::group(group));
    }
}

// A UUID says nothing about the owner, so the identifier is read from the metadata file inside
// each container and compared with the app's own and nested identifiers.
void Matcher::Builder::uuidContainers(const ItemPath& root)
{
    if (!matcher_.readsContainers())
        return;
    const auto identifiers = identifierSet();
    int reads = 0;
    for (const std::string_view place : containerPlaces) {
        const ItemPath folder = root.appending(place);
        if (!check(folder))
            continue;
        for (const Node& child : fs_->children(folder)) {
            if (!child.isFolder() || !platform::UUID::parse(child.path.name()) || isMatched(child.path))
                continue;
            // The count runs across both container folders, and reaching the limit ends the whole
            // search of this root, not just the current folder. Containers whose metadata cannot
            // be read count too.
            if (reads >= mostContainerReads)
                return;
            ++reads;
            const auto metadata = fs_->plist(child.path.appending(containerMetadata));
            const auto* id = metadata ? platform::plist::string(*metadata, "MCMMetadataIdentifier") : nullptr;
            if (id && identifiers.contains(IDRules::folded(*id)))
                add(child.path, Kind::container, Tier::certain, Rule::r1, Reason::exactID(*id));
        }
    }
}

// Expects names of the form executable, underscore, UUID, ".plist". An app without an executable
// name has nothing to compare and is passed over before the folder is checked.
void Matcher::Builder::crashReporterFiles(const ItemPath& root)
{
    if (!app_.executable || app_.executable->empty())
        return;
    const ItemPath folder = root.appending(std::vector<std::string>{"Application Support", "CrashReporter"});
    if (!check(folder))
        return;
    const std::string executable = IDRules::folded(*app_.executable);
    // The file names cannot tell two apps with one executable name apart.
    for (const AppIdentity& other : matcher_.installed().apps())
        if (other.executable && IDRules::folded(*other.executable) == executable &&
            IDRules::folded(other.bundleID) != ownID_)
            return;

    for (const Node& child : fs_->children(folder)) {
        const std::string name = child.path.name();
        if (child.kind != Node::Kind::file || !name.ends_with(".plist"))
            continue;
        // ".plist" has six characters, and the test above ensures the name is at least that long,
        // so the subtraction cannot wrap.
        const std::string_view stem = std::string_view(name).substr(0, name.size() - 6);
        // The last underscore is the separator, so an executable may contain underscores itself:
        // "My_Tool_" followed by a UUID gives "My_Tool".
        const auto underscore = stem.rfind('_');
        if (underscore == std::string_view::npos || !platform::UUID::parse(stem.substr(underscore + 1)))
            continue;
        if (IDRules::folded(stem.substr(0, underscore)) == executable)
            add(child.path, Kind::crashReport, Tier::certain, Rule::r1, Reason::crashReport());
    }
}

void Matcher::Builder::nativeHosts(const ItemPath& root)
{
    std::vector<ItemPath> folders;
    for (const std::string_view browser : Safety::browserFolders)
        folders.push_back(root.appending("Application Support").appending(browser).appending("NativeMessagingHosts"));
    if (root == matcher_.roots().localLibrary)
        folders.push_back(root.appending("Google/Chrome/NativeMessagingHosts"));
    // One snapshot serves all folders; manifests proposed below do not extend it.
    const auto certain = certainPaths();

    for (const ItemPath& folder : folders) {
        if (!check(folder))
            continue;
        for (const Node& child : fs_->children(folder)) {
            if (child.kind != Node::Kind::file || !child.path.name().ends_with(".json"))
                continue;
            const auto manifest = fs_->json(child.path);
            if (!manifest || !manifest->is_object())
                continue;
            const auto program = manifest->find("path");
            if (program == manifest->end() || !program->is_string())
                continue;
            const auto& text = program->get_ref<const std::string&>();
            if (!text.starts_with('/'))
                continue;
            if (runsFromApp(ItemPath(text), certain))
                add(child.path, Kind::browserHost, Tier::certain, Rule::r14, Reason::programInside());
        }
    }
}

void Matcher::Builder::plugInBundles(const ItemPath& root)
{
    for (const std::string_view place : plugInPlaces) {
        const ItemPath folder = root.appending(place);
        if (!check(folder))
            continue;
        for (const Node& child : fs_->children(folder)) {
            if (!child.isFolder() || isMatched(child.path))
                continue;
            // The bundle's own identifier decides, not its folder name; a folder that yields none
            // is passed over.
            const auto id = bundleIdentifier(*fs_, child.path);
            if (!id)
                continue;
            if (auto match = identifierRule(*id))
                add(child.path, Kind::addOn, Tier::certain, match->rule, std::move(match->reason));
        }
    }
}

// Raises likely matches found by name to certain when a second sign supports them. Support folders
// are judged first by their contents, then log and cache folders by their name or by a support
// folder of the same name. It works on matches already held, so it must run after the finders that
// propose them.
void Matcher::Builder::promoteNamedLike()
{
    // The named-like folders of the Library search, in path order.
    std::vector<const Match*> candidates;
    for (const auto& [path, match] : matches_)
        if (match.rule == Rule::r3 && match.tier == Tier::likely && match.node.isFolder())
            candidates.push_back(&match);
    // The map has no stable order; sorting keeps the sequence of proposals the same from run to
    // run. The pointers survive later insertions, because an unordered map does not move its
    // elements when it grows.
    std::sort(candidates.begin(), candidates.end(), [](const Match* a, const Match* b) { return a->path < b->path; });

    const ItemPath frameworks = app_.path.appending("Contents/Frameworks");
    const bool browserEngine = std::any_of(std::begin(browserEngines), std::end(browserEngines),
                                           [&](std::string_view name) { return fs_->exists(frameworks.appending(name)); });

    std::vector<ItemPath> support;
    for (const Match* candidate : candidates)
        if (candidate->kind == Kind::support)
            support.push_back(candidate->path);
    // Support folders named like the app that the Library search passed over, such as a maker-named
    // folder that held one of the app's entries.
    for (const ItemPath& library : {matcher_.roots().homeLibrary(), matcher_.roots().localLibrary}) {
        for (const Node& child : fs_->children(library.appending("Application Support"))) {
            if (!child.isFolder() || std::find(support.begin(), support.end(), child.path) != support.end())
                continue;
            // A certain match needs no promotion, while one held at a lesser tier is still
            // examined.
            if (const auto held = matches_.find(child.path); held != matches_.end() && held->second.tier == Tier::certain)
                continue;
            if (namedLike(child.path.name()))
                support.push_back(child.path);
        }
    }

    const auto identifiers = identifierSet();
    // Folded names of support folders that passed the browser storage test. A folder that is sure
    // only because it mentions an identifier is not entered.
    std::unordered_set<std::string> promoted;
    for (const ItemPath& folder : support) {
        const std::string name = folder.name();
        bool sure = false;
        if (browserEngine) {
            int storage = 0;
            for (const Node& child : fs_->children(folder))
                if (std::find(std::begin(browserStorageNames), std::end(browserStorageNames), child.path.name()) !=
                    std::end(browserStorageNames))
                    ++storage;
            // One common name such as "Preferences" proves little; two together, such as "Cookies"
            // and "GPUCache", are taken as a browser profile.
            if (storage >= 2) {
                promoted.insert(IDRules::folded(name));
                sure = true;
            }
        }
        if (sure || mentionsID(folder, identifiers))
            add(folder, Kind::support, Tier::certain, Rule::r3, Reason::namedLike(name));
    }

    for (const Match* candidate : candidates) {
        if (candidate->kind != Kind::logs && candidate->kind != Kind::caches)
            continue;
        const std::string name = candidate->path.name();
        const std::string folded = IDRules::folded(name);
        // Short or common names need more proof. "Mail" has four characters but is a generic word,
        // so its cache folder is promoted only if a support folder named "mail", ignoring case,
        // was promoted above; a distinctive longer name passes alone.
        const bool plain = platform::unicode::characterCount(name) < 4 || isGenericWord(folded);
        if (promoted.contains(folded) || !plain) {
            // Copied first: the proposal replaces the match it is read from.
            const ItemPath path = candidate->path;
            const Kind kind = candidate->kind;
            Reason reason = candidate->reason;
            add(path, kind, Tier::certain, Rule::r3, std::move(reason));
        }
    }
}

// Looks at the folder's entries and at those of its direct subfolders, no deeper, and stops at the
// first hit. The identifiers must be folded.
bool Matcher::Builder::mentionsID(const ItemPath& folder, const std::unordered_set<std::string>& identifiers) const
{
    for (const Node& child : fs_->children(folder)) {
        const std::string name = child.path.name();
        // The name is tried with and without its last part, because an identifier has dots too:
        // dropping the extension suits "com.acme.tool.plist" but would cut a folder named
        // "com.acme.tool" down to "com.acme".
        if (identifiers.contains(foldedStem(name)) || identifiers.contains(IDRules::folded(IDRules::stem(name, false))))
            return true;
        if (child.isFolder())
            for (const Node& inner : fs_->children(child.path))
                if (identifiers.contains(foldedStem(inner.path.name())))
                    return true;
    }
    return false;
}

} // namespace uninstall
