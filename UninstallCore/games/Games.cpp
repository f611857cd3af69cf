/*
 * Lists the games of two launchers and turns a chosen one into the same Findings that a search for
 * an app gives. The Steam list starts from manifest files and follows each to its folder, while
 * the Battle.net list starts from folders and looks for a marker file. Both yield Game values, and
 * findings() needs only such a value and the file system, which it asks again for what still
 * exists.
 */
#include "UninstallCore/games/Games.h"

#include "UninstallCore/games/VDF.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "platform/text/Unicode.h"

namespace uninstall::Games {

ItemPath steamAppsFolder(const Roots& roots)
{
    return placeIn(roots.homeLibrary(), LibraryPlace::applicationSupport).appending("Steam/steamapps");
}

// Both halves must be there: a folder in "common" without a manifest is not listed, nor is a
// manifest whose folder is gone.
std::vector<Game> steam(const Roots& roots, const FileSystem& fs)
{
    const ItemPath steamapps = steamAppsFolder(roots);
    const ItemPath common = steamapps.appending("common");
    std::vector<Game> result;
    for (const Node& child : fs.children(steamapps)) {
        const std::string file = child.path.name();
        if (!file.starts_with("appmanifest_") || !file.ends_with(".acf"))
            continue;
        const auto bytes = fs.read(child.path, manifestLimit);
        if (!bytes)
            continue;
        const auto values = VDF::parse(
            platform::unicode::repaired(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
        const auto name = values.find("name");
        const auto installdir = values.find("installdir");
        // The value has to be a single folder name: empty would mean "common" itself, and "a/b"
        // would reach below a game's folder.
        if (name == values.end() || installdir == values.end() || installdir->second.empty() ||
            installdir->second.find('/') != std::string::npos)
            continue;
        const ItemPath folder = common.appending(installdir->second);
        // "." and ".." would make the game's folder "common" itself or "steamapps".
        if (folder.parent() != common || hasDotParts(folder.string()) || !fs.isFolder(folder))
            continue;
        const auto appid = values.find("appid");
        result.push_back(Game{.name = name->second,
                              .source = AppSource::steam,
                              .folder = folder,
                              .manifest = child.path,
                              .launcherID = appid == values.end() ? std::string() : appid->second});
    }
    return result;
}

std::vector<Game> battleNet(const Roots& roots, const FileSystem& fs)
{
    std::vector<Game> result;
    // Only direct children of the applications folders are looked at, and bundles ending in ".app"
    // are left out even when they hold the marker.
    for (const ItemPath& applications : roots.applications)
        for (const Node& child : fs.children(applications))
            if (child.isFolder() && !child.path.name().ends_with(".app") &&
                fs.exists(child.path.appending(".build.info")))
                result.push_back(Game{.name = child.path.name(), .source = AppSource::battleNet, .folder = child.path});
    return result;
}

Findings findings(const Game& game, const FileSystem& fs)
{
    Findings result;
    AppIdentity& app = result.app;
    app.path = game.folder;
    // Games without a launcher ID end in "folder", so all Battle.net games share one identifier;
    // the path is what tells them apart.
    app.bundleID = "game." + std::string(rawValue(game.source)) + "." +
                   (game.launcherID.empty() ? std::string("folder") : game.launcherID);
    app.name = game.name;
    // From here on most values are fixed rather than read from disk, so the signature,
    // architectures and date say nothing about the actual game.
    app.signature = SignatureFacts::blank();
    app.source = game.source;
    app.architectures = {"arm64"};
    app.ownedByRoot = false;
    app.modified = platform::Date::distantPast();
    std::vector<ItemPath> paths{game.folder};
    if (game.manifest)
        paths.push_back(*game.manifest);
    for (const auto& path : paths) {
        // A path that no longer exists is skipped, so the result may hold the manifest alone, or
        // no match at all.
        auto node = fs.node(path);
        if (!node)
            continue;
        // The manifest gets the same tier, rule and reason as the folder, since it counts as part
        // of the game itself.
        result.matches.push_back(Match{.path = path,
                                       .kind = Kind::game,
                                       .tier = Tier::certain,
                                       .rule = Rule::bundle,
                                       .reason = Reason::theApp(),
                                       .size = fs.size(path),
                                       .node = std::move(*node),
                                       .clash = std::nullopt,
                                       .label = std::nullopt,
                                       .receipt = std::nullopt});
    }
    return result;
}

} // namespace uninstall::Games
