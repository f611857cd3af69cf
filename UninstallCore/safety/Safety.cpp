/*
 * Decides whether a path may go, and if not, for which reason. The constructor prepares
 * lower-cased folders from the roots once, and refusalFor holds a lower-cased path against them
 * rule by rule until one settles the answer. The known parents serve twice: they may not go
 * themselves, yet they mark where leftovers may lie. A path that no rule lets by is refused.
 */
#include "UninstallCore/safety/Safety.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"
#include "platform/text/FileNames.h"

#include <algorithm>

namespace uninstall {

namespace {

// clang-format off
constexpr auto refusalNames = platform::caseNames<Safety::Refusal>("Refusal", {
#define SAFETY_REFUSAL(name, text) text,
#include "UninstallCore/safety/SafetyRefusal.def"
#undef SAFETY_REFUSAL
});
// clang-format on

constexpr std::string_view fixedSystemFolders[] = {"/Users", "/Library",   "/System", "/Applications", "/Volumes",
                                                   "/usr",   "/usr/local", "/bin",    "/sbin",         "/etc",
                                                   "/var",   "/private",   "/opt",    "/cores",        "/tmp"};

// Library folders that never go themselves although no leftover lies directly in them.
constexpr std::string_view specialLibraryFolders[] = {
    "Mobile Documents",
    "CloudStorage",
    "Mail",
    "Audio",
    "Audio/Plug-Ins",
    libraryPath(LibraryPlace::logs),
    libraryPath(LibraryPlace::applicationSupport),
};

// Everything below these is refused as synced, while the folders themselves already fall under the
// denied list and are refused as root.
constexpr std::string_view syncedFolders[] = {"Mobile Documents", "CloudStorage"};

constexpr std::string_view installerExtensions[] = {"dmg", "pkg", "mpkg", "zip"};

// Feeds both the denied list and the parents that refusalFor accepts, so adding a folder here
// protects the folder itself and at the same time opens up to two levels below it.
std::vector<ItemPath> knownParents(const Roots& roots)
{
    std::vector<ItemPath> parents;
    for (const auto& library : roots.libraries())
        for (const auto& entry : Safety::knownLibraryFolders())
            parents.push_back(library.appending(entry));
    for (const auto* list : {&roots.temporary, &roots.binaries, &roots.applications})
        parents.insert(parents.end(), list->begin(), list->end());
    for (const auto& volume : roots.volumes)
        parents.push_back(volume.appending("Applications"));
    parents.push_back(roots.home.appending("Downloads"));
    parents.push_back(roots.home.appending("Desktop"));
    const ItemPath steamApps =
        placeIn(roots.homeLibrary(), LibraryPlace::applicationSupport).appending("Steam/steamapps");
    // Listing "common" besides its parent keeps that folder itself from going and lets items lie
    // up to two levels below it.
    parents.push_back(steamApps);
    parents.push_back(steamApps.appending("common"));
    return parents;
}

std::unordered_set<ItemPath> lowered(const auto& paths)
{
    std::unordered_set<ItemPath> result;
    for (const auto& path : paths)
        result.insert(path.lowercased());
    return result;
}

// Expects a name that is already lower-cased: "tool.dmg" is recognised, "Tool.DMG" would not be.
bool isInstallerOrApp(const std::string& lowerName)
{
    const std::string extension = platform::pathExtension(lowerName);
    return std::find(std::begin(installerExtensions), std::end(installerExtensions), extension) !=
               std::end(installerExtensions) ||
           lowerName.ends_with(".app");
}

bool isSameOrInsideAny(const ItemPath& path, const std::vector<ItemPath>& folders)
{
    return std::any_of(folders.begin(), folders.end(), [&](const ItemPath& f) { return path.isSameOrInside(f); });
}

} // namespace

const std::vector<std::string>& Safety::knownLibraryFolders()
{
    // Built once, on first use, by the thread-safe initialisation of a local static.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> list;
        for (const LibraryPlace place : allLibraryPlaces)
            list.emplace_back(libraryPath(place));
        return list;
    }();
    return folders;
}

const ItemPath& Safety::systemFolder()
{
    static const ItemPath folder("/System");
    return folder;
}

std::unordered_set<ItemPath> Safety::deniedList(const Roots& roots)
{
    // The set is matched by whole path, so it protects these folders themselves and not what lies
    // in them.
    std::unordered_set<ItemPath> denied{ItemPath("/"),      roots.home,   roots.homeLibrary(),
                                        roots.localLibrary, roots.system, roots.systemLibrary(),
                                        roots.receipts,     roots.users,  roots.trash()};
    // These are fixed paths of the real disk, denied even when the roots describe a fixture below
    // some base folder.
    for (const auto folder : fixedSystemFolders)
        denied.insert(ItemPath(folder));
    for (auto& parent : knownParents(roots))
        denied.insert(std::move(parent));
    for (auto& folder : roots.appFolders())
        denied.insert(std::move(folder));
    denied.insert(roots.volumes.begin(), roots.volumes.end());
    for (const auto& library : roots.libraries())
        for (const auto name : specialLibraryFolders)
            denied.insert(library.appending(name));
    for (const auto name : userFolders)
        denied.insert(roots.home.appending(name));
    return denied;
}

Safety::Safety(const Roots& given)
    : roots(given),
      low(given.lowercased()),
      deniedLow(lowered(deniedList(given))),
      parentsLow(lowered(knownParents(given))),
      extensionBases(BrowserExtensions::bases(given))
{
    for (const auto& library : given.libraries())
        for (const auto name : syncedFolders)
            syncedLow.push_back(library.appending(name).lowercased());
    // The folder is lower-cased again after the name is appended, so that its last part can be
    // compared with "downloads" and "desktop" in refusalFor.
    for (const auto name : userFolders) {
        const ItemPath folder = low.home.appending(name).lowercased();
        userLow.push_back({folder.name(), folder});
    }
    for (const auto& folder : given.appFolders())
        appFoldersLow.push_back(folder.lowercased());
}

// The order of the rules is the contract: each one is only asked once the ones before let the path by.
std::optional<Safety::Refusal> Safety::refusalFor(const ItemPath& path) const
{
    const ItemPath p = path.lowercased();
    // Asked first because the later rules compare folders by their text, and a dot part can make a
    // path lead elsewhere than its text suggests.
    if (hasDotParts(p.string()))
        return Refusal::dotParts;
    if (p.isRoot() || deniedLow.contains(p))
        return Refusal::root;

    // The real "/System" is checked beside the system folder of the roots, so it stays refused
    // under fixture roots too.
    static const ItemPath systemLow = systemFolder().lowercased();
    if (p.isSameOrInside(low.system) || p.isSameOrInside(systemLow) || isSameOrInsideAny(p, low.systemApplications))
        return Refusal::system;
    if (isSameOrInsideAny(p, syncedLow))
        return Refusal::synced;
    // With the home "/Users/me", "/Users/other/Library/x" is refused here, and so is anything else
    // in the users folder outside that home.
    if (p.isInside(low.users) && !p.isSameOrInside(low.home))
        return Refusal::otherUser;

    const ItemPath parent = p.parent();
    const std::string name = p.name();
    for (const auto& user : userLow) {
        if (!p.isInside(user.folder))
            continue;
        // An installer or an app lying directly in Downloads or on the Desktop may go.
        const bool dropZone = user.name == "downloads" || user.name == "desktop";
        // "Downloads/tool.dmg" gets by, but "Downloads/old/tool.dmg" does not, as its parent is
        // "old". Getting by is not yet approval: the rules below still apply.
        if (!dropZone || parent != user.folder || !isInstallerOrApp(name))
            return Refusal::userDocuments;
    }

    // Accepted before the depth rules, which would otherwise limit how deep an extension may lie.
    // The test gets the path as it was given, not the lower-cased copy.
    if (BrowserExtensions::isExtensionPath(path, extensionBases))
        return std::nullopt;

    // In an application folder: apps directly in it or one folder down, and other items only
    // directly in it, never its Utilities folder.
    for (const auto& folder : appFoldersLow) {
        if (!p.isInside(folder))
            continue;
        // "/Applications/Tool.app" has depth 1 and "/Applications/Suite/Tool.app" depth 2, and
        // both get by; one folder further down is 3 and refused. Another item, such as
        // "/Applications/Suite/notes", is already refused at 2.
        const int depth = p.depth() - folder.depth();
        if (name.ends_with(".app")) {
            if (depth >= 3)
                return Refusal::notInsideKnownParent;
        } else if (depth != 1 || name == "utilities") {
            return Refusal::notInsideKnownParent;
        }
    }

    // A leftover lies at most two levels below a known parent.
    if (parentsLow.contains(parent))
        return std::nullopt;
    // With "/usr/local/bin" as the known parent, "/usr/local/bin/a/b" is accepted here, while
    // "/usr/local/bin/a/b/c" falls through to the refusal.
    if (p.depth() >= 2 && parentsLow.contains(parent.parent()))
        return std::nullopt;
    // Refusal is the default, so a place nobody listed, such as "/opt/tool/x", stays untouched.
    return Refusal::notInsideKnownParent;
}

PLATFORM_CASE_CODEC(Safety::Refusal, refusalNames, refusalNamed)

} // namespace uninstall
